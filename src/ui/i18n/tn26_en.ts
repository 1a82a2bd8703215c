<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Calibration</name>
    <message>
        <location filename="../dialogs/wheel_calibration_dialog.cpp" line="+42"/>
        <source>每100 m误差不到1 mm</source>
        <translation>right to the millimetre over 100 m</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>每100 m少计%1 m</source>
        <translation>%1 m short over 100 m</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>每100 m多计%1 m</source>
        <translation>%1 m long over 100 m</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>脉冲数为0，无法算出周长</source>
        <translation>The pulses per revolution are 0: no circumference can be found</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>计数没有变化：请在“开始”与“完成”之间按计数方向滚动测量轮</source>
        <translation>The count did not change: between Start and Finish, roll the wheel the way it counts</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>计数减少了%1，而计数方式为仅正向：其间计数被清零或预置过，请重新开始</source>
        <translation>The count went down by %1 while counting forward only: it was cleared or preset meanwhile; start again</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>计数越过了32位计数范围的尽头：请清零后重新开始</source>
        <translation>The count passed the end of its 32-bit range: clear it and start again</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>算得周长%1 mm，超出%2至%3：距离是否正确？</source>
        <translation>The circumference found, %1 mm, is outside %2 to %3: is the distance right?</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>校准测量轮</source>
        <translation>Calibrate the wheel</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>校准测量轮…</source>
        <translation>Calibrate wheel…</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>完成</source>
        <translation>Finish</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>使用此周长</source>
        <translation>Use this circumference</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>距离：</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>按“开始”读出计数，把测量轮滚过这段距离，再按“完成”。</source>
        <translation>Press Start to read the count, roll the wheel over the distance, then press Finish.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>距离须为大于0的数，最多%1 m</source>
        <translation>The distance must be a number above 0, at most %1 m</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>未能读出计数：请重新按“开始”</source>
        <translation>The count could not be read: press Start again</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>起始计数：%1。请把测量轮滚过%2 %3，然后按“完成”。</source>
        <translation>Count at the start: %1. Roll the wheel over %2 %3, then press Finish.</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>计数脉冲：%1
周长：%2（精确值 %3 mm）
当前周长：%4，%5
分辨率：每个脉冲 %6 mm，一个脉冲使结果变化 %7 mm</source>
        <translation>Pulses counted: %1
Circumference: %2 (%3 mm exactly)
Circumference now: %4, %5
Resolution: %6 mm a pulse; one pulse moves the result by %7 mm</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>注意：测量轮只转了%1圈，少于%2圈，结果较粗；请滚过更长的距离。</source>
        <translation>Note: the wheel turned only %1 times, fewer than %2; the result is coarse: roll a longer distance.</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <location filename="../form/Form1.ui" line="+21"/>
        <source>TN26增量旋转编码器测深(距、长) - 视频字符叠加器 V1.65</source>
        <translation>TN26 incremental encoder depth (distance, length) - video character overlay V1.65</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+11"/>
        <source>串口</source>
        <translation>Port</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>选择或关闭串口</source>
        <translation>Choose or close the serial port</translation>
    </message>
    <message>
        <location line="+76"/>
        <location line="+11"/>
        <source>波特率</source>
        <translation>Baud</translation>
    </message>
    <message>
        <location line="+69"/>
        <source>预置测试值的符号</source>
        <translation>Sign of the preset test value</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>预置测试值</source>
        <translation>Preset test value</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>&lt;&lt; 预置测试</source>
        <translation>&lt;&lt; Preset test</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>清零</source>
        <translation>Clear</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>获得计数脉冲</source>
        <translation>Get count</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>说明文字：</source>
        <translation>Text:</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>说明文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>参数设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <location line="+63"/>
        <source>数据显示的起始位置：</source>
        <translation>Value starts at:</translation>
    </message>
    <message>
        <location line="+8"/>
        <location line="+66"/>
        <location line="+74"/>
        <source>行</source>
        <translation>Row</translation>
    </message>
    <message>
        <location line="-129"/>
        <source>数据显示的起始行</source>
        <translation>Start row of the value</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+55"/>
        <location line="+74"/>
        <source>列</source>
        <translation>Col</translation>
    </message>
    <message>
        <location line="-118"/>
        <source>数据显示的起始列</source>
        <translation>Start column of the value</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>保存设置</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>说明文字显示的起始位置：</source>
        <translation>Text starts at:</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>说明文字显示的起始行</source>
        <translation>Start row of the text</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>说明文字显示的起始列</source>
        <translation>Start column of the text</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+74"/>
        <source>显示开关</source>
        <translation>Display</translation>
    </message>
    <message>
        <location line="-63"/>
        <source>说明文字显示开关</source>
        <translation>Text display on or off</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="+41"/>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <location filename="../form/Form1.ui" line="+11"/>
        <source>时间日期显示的起始位置：</source>
        <translation>Time starts at:</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>时间日期显示的起始行</source>
        <translation>Start row of the date and time</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>时间日期显示的起始列</source>
        <translation>Start column of the date and time</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>时间日期显示开关</source>
        <translation>Date and time display on or off</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>↓设置</source>
        <translation>↓ Set</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>时间模式：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>时间模式</source>
        <translation>Time mode</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="+1"/>
        <source>年月日时分秒</source>
        <translation>Y-M-D h:m:s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>月日时分秒</source>
        <translation>M-D h:m:s</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>时分秒</source>
        <translation>h:m:s</translation>
    </message>
    <message>
        <location filename="../form/Form1.ui" line="+11"/>
        <location line="+11"/>
        <source>单/双向测量</source>
        <translation>Direction</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="+4"/>
        <source>仅正向</source>
        <translation>Fwd</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>双向</source>
        <translation>Both</translation>
    </message>
    <message>
        <location filename="../form/Form1.ui" line="+11"/>
        <location line="+11"/>
        <source>报警值</source>
        <translation>Alarm</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>量程选择</source>
        <translation>Range</translation>
    </message>
    <message>
        <location line="+11"/>
        <location line="+55"/>
        <source>水平位移</source>
        <translation>H shift</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+55"/>
        <source>垂直位移</source>
        <translation>V shift</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+55"/>
        <source>行距</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <location line="-44"/>
        <location line="+55"/>
        <source>字符宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <location line="-44"/>
        <source>读取当前连接设备设置</source>
        <translation>Read unit settings</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="-3"/>
        <source>最宽</source>
        <translation>Max</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>较宽</source>
        <translation>Wide</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>较窄</source>
        <translation>Narrow</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>最窄</source>
        <translation>Min</translation>
    </message>
    <message>
        <location filename="../form/Form1.ui" line="+55"/>
        <source>旋转编码器每转一圈输出脉冲数：</source>
        <translation>Encoder pulses per turn:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>旋转编码器每转一圈输出脉冲数</source>
        <translation>Encoder pulses per turn</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>同步转动轮周长：</source>
        <translation>Wheel circ.:</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>同步转动轮周长</source>
        <translation>Wheel circumference</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="+3"/>
        <source>量程1KM</source>
        <translation>Range 1 km</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>量程10KM</source>
        <translation>Range 10 km</translation>
    </message>
</context>
<context>
    <name>Message</name>
    <message>
        <location filename="../messages/message_sink.h" line="+14"/>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <location filename="../panels/counter_panel.cpp" line="+24"/>
        <source>预置测试值不能为空</source>
        <translation>The preset test value cannot be empty</translation>
    </message>
    <message>
        <location filename="../messages/outcome_messages.cpp" line="+34"/>
        <source>预置成功</source>
        <translation>Preset done</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预置失败</source>
        <translation>Preset failed</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="+19"/>
        <source>脉冲数不能为空</source>
        <translation>The pulse count cannot be empty</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>脉冲数不能为0</source>
        <translation>The pulse count cannot be 0</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>同步转动轮周长不能为空</source>
        <translation>The wheel circumference cannot be empty</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>同步转动轮周长不能为0</source>
        <translation>The wheel circumference cannot be 0</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>报警值不能为空</source>
        <translation>The alarm value cannot be empty</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>报警值不能为0</source>
        <translation>The alarm value cannot be 0</translation>
    </message>
    <message>
        <location filename="../messages/outcome_messages.cpp" line="-8"/>
        <source>设置失败</source>
        <translation>Saving the settings failed</translation>
    </message>
    <message>
        <location line="+29"/>
        <source>找到串口设备（%1），但当前用户没有权限打开：%2</source>
        <translation>Serial devices were found (%1), but this user may not open them: %2</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>没有权限打开该串口：%1</source>
        <translation>No permission to open this serial port: %1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>窗口关闭，与设备的通信已中止</source>
        <translation>The window was closed: communication with the unit was stopped</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>没有找到设备：在%1个串口上试了全部11种波特率，都没有回应。请检查连线和叠加器的电源。</source>
        <translation>No unit found: none of %1 serial ports answered at any of the 11 baud rates. Check the cable and the unit&apos;s power.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>在%1上找到设备，波特率%2</source>
        <translation>Unit found on %1 at %2 baud</translation>
    </message>
    <message>
        <location line="-94"/>
        <source>设置成功</source>
        <translation>Settings saved</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="-13"/>
        <source>脉冲数有效值%1-%2的十进制数</source>
        <translation>The pulse count is a decimal number from %1 to %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>同步转动轮直径有效值%1-%2mm的十进制数</source>
        <translation>The wheel diameter is a decimal number from %1 to %2 mm</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>报警有效值必须为%1-%2mm的十进制数</source>
        <translation>The alarm value must be a decimal number from %1 to %2 mm</translation>
    </message>
    <message>
        <location filename="../panels/counter_panel.cpp" line="+1"/>
        <source>预置测试值必须为%1-%2mm的十进制数</source>
        <translation>The preset test value must be a decimal number from %1 to %2 mm</translation>
    </message>
    <message>
        <location filename="../messages/outcome_messages.cpp" line="+14"/>
        <source>预置报警值成功</source>
        <translation>Alarm value set</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>预置报警值失败</source>
        <translation>Setting the alarm value failed</translation>
    </message>
    <message>
        <location line="-9"/>
        <source>读出失败</source>
        <translation>Reading failed</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>清零成功</source>
        <translation>Count cleared</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>清零失败</source>
        <translation>Clearing failed</translation>
    </message>
    <message>
        <location line="-8"/>
        <source>通信错误</source>
        <translation>Communication error</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>读出成功</source>
        <translation>Settings read</translation>
    </message>
    <message>
        <location filename="../panels/text_panel.cpp" line="+59"/>
        <source>超出范围，一次最多能发送%1个字符，超出可用分次覆盖发送，目前共有%2个字符</source>
        <translation>Too long: at most %1 characters can be sent at a time; send the rest in further passes over it. Now %2 characters</translation>
    </message>
    <message>
        <location line="+20"/>
        <source>超出范围，一次最多能发送%1个字符，目前共有%2个字符</source>
        <translation>Too long: at most %1 characters can be sent at a time. Now %2 characters</translation>
    </message>
    <message>
        <location line="-40"/>
        <source>目前共有%1字符</source>
        <translation>%1 characters</translation>
    </message>
    <message>
        <location line="+31"/>
        <source>目前共有%1个字符</source>
        <translation>%1 characters</translation>
    </message>
    <message>
        <location filename="../controls/field_controls.h" line="-6"/>
        <source>同步转动轮直径不能大于%1mm</source>
        <translation>The wheel diameter cannot be more than %1 mm</translation>
    </message>
    <message>
        <location line="-7"/>
        <source>脉冲数不能大于%1</source>
        <translation>The pulse count cannot be more than %1</translation>
    </message>
    <message>
        <location line="+14"/>
        <source>报警有效值不能大于%1mm</source>
        <translation>The alarm value cannot be more than %1 mm</translation>
    </message>
    <message>
        <location filename="../panels/counter_panel.cpp" line="+1"/>
        <source>预置测试值不能大于%1mm</source>
        <translation>The preset test value cannot be more than %1 mm</translation>
    </message>
    <message>
        <location filename="../panels/port_panel.h" line="+30"/>
        <source>无串口</source>
        <translation>No port</translation>
    </message>
    <message>
        <location filename="../messages/outcome_messages.cpp" line="+25"/>
        <source>在你的电脑找不到串口，先安装USB转串口后重新打开程序</source>
        <translation>No serial port found on this computer. Install a USB serial adapter, then start the program again.</translation>
    </message>
    <message>
        <location filename="../panels/port_panel.h" line="+2"/>
        <source>找不到串口，如果之前使用USB转串口设备，请插入后重新运行程序</source>
        <translation>Serial port not found. If you used a USB serial adapter before, plug it in and start the program again.</translation>
    </message>
    <message>
        <location filename="../program/program_settings.h" line="+7"/>
        <source>TN26 设置工具</source>
        <translation>TN26 setup tool</translation>
    </message>
    <message>
        <location filename="../messages/stored_file_messages.cpp" line="+41"/>
        <source>它是符号链接</source>
        <translation>it is a symbolic link</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>它是文件夹</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>它是管道</source>
        <translation>it is a pipe (FIFO)</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>它是设备</source>
        <translation>it is a device</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>它不是普通文件</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>它超过%1字节，已损坏</source>
        <translation>it is larger than %1 bytes, so it is damaged</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>文件是只读的</source>
        <translation>the file is read-only</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>文件夹“%1”不允许新建文件（%2）</source>
        <translation>the folder &quot;%1&quot; does not take new files (%2)</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>无法保存文件“%1”：%2</source>
        <translation>Cannot save the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>无法读取文件“%1”：%2。本次使用默认设置。</source>
        <translation>Cannot read the file &quot;%1&quot;: %2. The defaults are used this time.</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>无法创建保存设置的文件夹 %1，本次使用默认设置，所作的选择不会被保存。</source>
        <translation>Cannot create the folder for the stored settings, %1. This run uses the default settings, and the choices made in it are not kept.</translation>
    </message>
    <message>
        <location filename="../../device/port_errors.cpp" line="+13"/>
        <source>该串口不存在！</source>
        <translation>This serial port does not exist!</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>串口已被占用</source>
        <translation>The serial port is in use by another program</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>没有权限打开该串口。Linux 用户请把自己加入 dialout 组（sudo usermod -aG dialout 用户名），然后重新登录。</source>
        <translation>No permission to open this serial port. On Linux, add yourself to the dialout group (sudo usermod -aG dialout USERNAME), then log in again.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>串口服务器拒绝连接</source>
        <translation>The serial server refused the connection.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>串口服务器没有应答</source>
        <translation>The serial server does not answer.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>串口服务器没有完成串口参数设置</source>
        <translation>The serial server did not complete the line settings.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>串口服务器拒绝了串口参数</source>
        <translation>The serial server refused the line settings.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>串口服务器关闭了连接</source>
        <translation>The serial server closed the connection.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>无法解析串口服务器的名称</source>
        <translation>The serial server&apos;s name could not be resolved.</translation>
    </message>
    <message>
        <location filename="../panels/port_panel.cpp" line="+52"/>
        <source>波特率取自程序目录中的“btl.dat”；不知道叠加器的波特率时，用右键菜单中的“查找设备…”（Ctrl+F）找到它并保存</source>
        <translation>The baud rate comes from &quot;btl.dat&quot; in the program&apos;s folder; if you do not know the unit&apos;s rate, &quot;Find unit…&quot; in the context menu (Ctrl+F) finds and stores it</translation>
    </message>
    <message>
        <location line="+24"/>
        <source>“ports.txt”中以下各行无法识别，已跳过：</source>
        <translation>These lines of &quot;ports.txt&quot; name no port and are skipped:</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>第%1行：%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <location filename="../messages/stored_file_messages.cpp" line="-59"/>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>没有访问权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <location filename="../../device/permission_advice.cpp" line="+43"/>
        <source>%1在本次登录之后才加入拥有%2的 dialout 组：请注销并重新登录</source>
        <translation>%1 joined the dialout group, which has %2, after this session began: log out and in again</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%2属于 dialout 组，而%1不在该组中：sudo usermod -aG dialout %1，然后注销并重新登录</source>
        <translation>%2 belongs to the dialout group and %1 is not in it: sudo usermod -aG dialout %1, then log out and in again</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%2</source>
        <translation>%2</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%2的权限是%3，所有者%4，组%5；%1不能读写它</source>
        <translation>%2 is %3, owner %4, group %5; %1 may not read and write it</translation>
    </message>
</context>
<context>
    <name>Overlay</name>
    <message>
        <location filename="../window/form1.cpp" line="+91"/>
        <source>叠加画面</source>
        <translation>Overlay picture</translation>
    </message>
    <message>
        <location filename="../panels/overlay_panel.cpp" line="+32"/>
        <source>日期时间</source>
        <translation>the date and time</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>测量值</source>
        <translation>the measured value</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>说明文字第%1行</source>
        <translation>text line %1</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1与%2重叠：第%3行第%4列</source>
        <translation>%1 and %2 overlap: row %3, column %4</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1与%2重叠：第%3行第%4至%5列</source>
        <translation>%1 and %2 overlap: row %3, columns %4 to %5</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>%1在第%2行，超出第%3行：不显示</source>
        <translation>%1 falls on row %2, past row %3: not shown</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>%1超出第%2列：最后%3个字不显示</source>
        <translation>%1 runs past column %2: the last %3 not shown</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>叠加器不能显示“%1”，显示为“%2”</source>
        <translation>The unit cannot show “%1”; it shows “%2”</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>正在发送说明文字</source>
        <translation>Sending the text</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>等待叠加器存储文字</source>
        <translation>Pause while the unit stores the text</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>正在发送设置</source>
        <translation>Sending the settings</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>等待叠加器应答</source>
        <translation>Waiting for the unit&apos;s answer</translation>
    </message>
    <message>
        <location line="+164"/>
        <source>没有回应：请检查串口、波特率（%1）和叠加器的电源；不知道波特率时，用右键菜单中的“查找设备…”</source>
        <translation>No reply: check the port, the baud rate (%1) and the unit&apos;s power; if the rate is unknown, use &quot;Find unit…&quot; in the context menu</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>校验错误：线路上有干扰或接触不良，请检查连线和接地</source>
        <translation>CRC error: noise or a loose contact on the line; check the cable and the ground</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>回应不对：串口上也许不是叠加器，或波特率（%1）不对；可用右键菜单中的“查找设备…”</source>
        <translation>Unexpected reply: the port may not have the unit, or the baud rate (%1) is wrong; try &quot;Find unit…&quot; in the context menu</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>%1，最多还需 %2 秒</source>
        <translation>%1, at most %2 s left</translation>
    </message>
</context>
<context>
    <name>Profile</name>
    <message>
        <location filename="../panels/profile_panel.cpp" line="+179"/>
        <source>配置文件 (*.json)</source>
        <translation>Profiles (*.json)</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>打开配置文件…</source>
        <translation>Open profile…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>保存配置文件…</source>
        <translation>Save profile…</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>无法使用配置文件：%1</source>
        <translation>The profile cannot be used: %1</translation>
    </message>
    <message>
        <location line="+18"/>
        <source>无法保存配置文件：%1</source>
        <translation>The profile cannot be saved: %1</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>打开配置文件</source>
        <translation>Open profile</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>保存配置文件</source>
        <translation>Save profile</translation>
    </message>
    <message>
        <location line="-215"/>
        <source>“%1”</source>
        <translation>&quot;%1&quot;</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1到%2之间的整数</source>
        <translation>a whole number from %1 to %2</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>最多%1个字符的字符串，行与行之间用“\n”（换行计两个字符），不含其他控制字符</source>
        <translation>a string of up to %1 characters, &quot;\n&quot; between lines (a line break counts two), no other control character</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>，或%1</source>
        <translation> or %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>，或0（未设置）</source>
        <translation>, or 0 (never set)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>“true”或“false”</source>
        <translation>true or false</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>%1之一</source>
        <translation>one of %1</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>对象没有结束</source>
        <translation>unterminated object</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>键后缺少冒号</source>
        <translation>missing name separator</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数组没有结束</source>
        <translation>unterminated array</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>值之间缺少逗号</source>
        <translation>missing value separator</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>值无效</source>
        <translation>illegal value</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>在数字处意外结束</source>
        <translation>invalid termination by number</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>数字无效</source>
        <translation>illegal number</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>转义序列无效</source>
        <translation>invalid escape sequence</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>字符串的编码无效</source>
        <translation>invalid UTF8 string</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>字符串没有结束</source>
        <translation>unterminated string</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>逗号后缺少对象</source>
        <translation>object is missing after a comma</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>嵌套层数过多</source>
        <translation>too deeply nested document</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>内容过大</source>
        <translation>too large document</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>结尾有多余的内容</source>
        <translation>garbage at the end of the document</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>无法读取%1：%2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>%1是空文件：配置文件是一个JSON对象（{&quot;键&quot;: 值, …}）</source>
        <translation>%1 is empty: a profile is one JSON object ({&quot;key&quot;: value, ...})</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1不是有效的JSON：第%2个字符处%3</source>
        <translation>%1 is not valid JSON at character %2: %3</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1不是配置文件：配置文件是一个JSON对象（{&quot;键&quot;: 值, …}）</source>
        <translation>%1 is not a profile: a profile is one JSON object ({&quot;key&quot;: value, ...})</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1中键%2出现了两次；每个键只能写一次</source>
        <translation>%1: key %2 is given twice; give each key once</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>是不是要写%1？</source>
        <translation>did you mean %1? </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1中有未知的键%2；%3可用的键：%4</source>
        <translation>%1: unknown key %2; %3the keys are: %4</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>值“%1”</source>
        <translation>%1</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>第%1行第%2个字符处的控制字符%3</source>
        <translation>the control character %3 (line %1, character %2)</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>%1个字符的文本</source>
        <translation>a text of %1 characters</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>%1中键%2不允许%3；允许：%4</source>
        <translation>%1: key %2: %3 is not allowed; allowed: %4</translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <location filename="../panels/unit_search_panel.cpp" line="+44"/>
        <source>查找设备…</source>
        <translation>Find unit…</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>查找时包括网络端口</source>
        <translation>Find on network ports too</translation>
    </message>
    <message>
        <location line="+36"/>
        <source>正在查找设备…</source>
        <translation>Looking for the unit…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>正在查找设备：%1，%2波特</source>
        <translation>Looking for the unit: %1, %2 baud</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>%1，%2波特</source>
        <translation>%1, %2 baud</translation>
    </message>
    <message>
        <location line="+13"/>
        <source>找到多台设备，请选择要使用的一台：</source>
        <translation>Several units answered; choose the one to use:</translation>
    </message>
</context>
</TS>
