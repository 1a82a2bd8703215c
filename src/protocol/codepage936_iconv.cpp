// The code page through glibc's iconv.
#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstdint>

#include "codepage936.h"

namespace protocol {

namespace {

constexpr bool kLittleEndian = std::endian::native == std::endian::little;
constexpr const char* kUtf32 = kLittleEndian ? "UTF-32LE" : "UTF-32BE";
constexpr const char* kUtf16 = kLittleEndian ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kCodePage = "CP936";
constexpr char16_t kReplacement = 0xFFFD;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// One converter per direction and thread, opened on first use and closed with the thread.
class Converter {
  public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (handle_ != kNoConverter) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return handle_ != kNoConverter; }

    // Back to the initial shift state, so that an earlier failure leaves nothing behind.
    void reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

    // Converts as much as possible; returns false on a sequence it cannot convert, with the
    // pointers left at that sequence.
    bool convert(char** in, std::size_t* inLeft, char** out, std::size_t* outLeft) {
        return iconv(handle_, in, inLeft, out, outLeft) != static_cast<std::size_t>(-1);
    }

  private:
    iconv_t handle_;
};

Converter& EncodingConverter() {
    thread_local Converter converter(kCodePage, kUtf32);
    return converter;
}

Converter& DecodingConverter() {
    thread_local Converter converter(kUtf16, kCodePage);
    return converter;
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

}  // namespace

std::string CodePage936Char(char32_t codePoint) {
    Converter& converter = EncodingConverter();
    if (!converter.valid() || IsSurrogate(codePoint) || codePoint > 0x10FFFF) {
        return "?";
    }
    converter.reset();
    char32_t input = codePoint;
    char output[8];
    char* in = reinterpret_cast<char*>(&input);
    char* out = output;
    std::size_t inLeft = sizeof input;
    std::size_t outLeft = sizeof output;
    if (!converter.convert(&in, &inLeft, &out, &outLeft) || inLeft != 0) {
        return "?";
    }
    char* flushOut = out;
    converter.convert(nullptr, nullptr, &flushOut, &outLeft);
    if (flushOut == output) {
        return "?";
    }
    return std::string(output, flushOut);
}

std::u16string FromCodePage936(std::string_view bytes) {
    std::u16string text;
    Converter& converter = DecodingConverter();
    if (!converter.valid()) {
        return std::u16string(bytes.size(), kReplacement);
    }
    converter.reset();
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    // Every code page 936 sequence gives one UTF-16 unit, at most one per input byte.
    std::u16string buffer(input.size() + 1, u'\0');
    while (inLeft > 0) {
        char* out = reinterpret_cast<char*>(buffer.data());
        std::size_t outLeft = buffer.size() * sizeof(char16_t);
        const bool done = converter.convert(&in, &inLeft, &out, &outLeft);
        const auto produced =
            static_cast<std::size_t>(out - reinterpret_cast<char*>(buffer.data()));
        text.append(buffer.data(), produced / sizeof(char16_t));
        if (done) {
            break;
        }
        if (errno == E2BIG) {
            if (produced == 0) {
                buffer.resize(buffer.size() * 2);
            }
            continue;
        }
        // An invalid or cut-off sequence: one replacement character for its first byte.
        text.push_back(kReplacement);
        ++in;
        --inLeft;
        converter.reset();
    }
    return text;
}

}  // namespace protocol
