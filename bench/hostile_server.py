#!/usr/bin/env python3
"""A serial server that misbehaves, on 127.0.0.1, for measuring the programs by hand.

    bench/hostile_server.py KIND PORT [SECONDS]

KIND: options (IAC DO/WILL ECHO without end, never reading), subneg (IAC SB 44 and endless
bytes), flood (data without end, never reading), close, reset, text ("Port already in use"),
silent. The server ends after SECONDS (60 by default). See docs/reliability.md for the figures.
"""
import socket
import struct
import sys
import threading
import time


def serve(kind, conn, end):
    conn.setblocking(False)

    def send_forever(chunk):
        while time.monotonic() < end:
            try:
                conn.send(chunk)
            except BlockingIOError:
                time.sleep(0.005)
            except OSError:
                return

    if kind == "options":
        send_forever(bytes([255, 253, 1, 255, 251, 1]) * 512)
    elif kind == "subneg":
        try:
            conn.send(bytes([255, 250, 44, 101]))
        except OSError:
            return
        send_forever(b"A" * 4096)
    elif kind == "flood":
        send_forever(b"\x55" * 4096)
    elif kind == "reset":
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    elif kind == "text":
        conn.send(b"Port already in use\r\n")
    elif kind == "silent":
        while time.monotonic() < end:
            time.sleep(0.05)
    conn.close()


def main():
    kind, port = sys.argv[1], int(sys.argv[2])
    end = time.monotonic() + (float(sys.argv[3]) if len(sys.argv) > 3 else 60)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", port))
    listener.listen(32)
    listener.settimeout(0.1)
    while time.monotonic() < end:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            continue
        threading.Thread(target=serve, args=(kind, conn, end), daemon=True).start()


if __name__ == "__main__":
    main()
