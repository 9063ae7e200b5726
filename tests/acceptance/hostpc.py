"""A host PC on the unit's port 0: a pseudo terminal whose slave the unit opens as its serial
device, text command lines (ended by CR) and the transfer protocol's checksummed frames."""

import os
import select
import struct
import time
import tty

from driver import Failure, Unit, expect

MARK = 0x7E


def frame_sum(length, command, sequence, payload):
    """The 16-bit sum of the six header bytes after the checksum, then the payload."""
    return (sum(struct.pack("<HHH", length, command, sequence)) + sum(payload)) & 0xFFFF


def make_frame(command, sequence, payload=b""):
    """A request; a frame without payload still carries one byte after its header (a zero, which
    leaves the sum as it is)."""
    header = struct.pack("<HHH", len(payload), command, sequence)
    return (bytes([MARK, MARK]) + struct.pack("<H", frame_sum(len(payload), command, sequence, payload)) + header +
            (payload or b"\0"))


class Port:
    """The master end of a pseudo terminal in raw mode, read without blocking."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        tty.setraw(self.master)
        tty.setraw(self.slave)
        self.device = os.ttyname(self.slave)
        self.pending = b""

    def close(self):
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass

    def send(self, data):
        while data:
            data = data[os.write(self.master, data):]

    def _read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                self.pending += os.read(self.master, 4096)
            except OSError:
                pass

    def drain(self, seconds=0.3):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self._read(end - time.monotonic())
        self.pending = b""

    def lines(self, count, timeout=10):
        """The next count lines the unit sends (CR LF or CR ended), as text."""
        end = time.monotonic() + timeout
        got = []
        while len(got) < count:
            cut = min((self.pending.find(c) for c in (b"\r", b"\n") if self.pending.find(c) >= 0), default=-1)
            if cut >= 0:
                line, self.pending = self.pending[:cut], self.pending[cut + 1:]
                if line:
                    got.append(line.decode(errors="replace"))
                continue
            left = end - time.monotonic()
            if left <= 0:
                # The last few lines tell where a long wait stopped; all of a burst's would drown it.
                raise Failure("the unit sent %d of %d lines in %d s, the last %r (pending %r)" % (
                    len(got), count, timeout, got[-5:], self.pending))
            self._read(left)
        return got

    def command(self, text, replies, timeout=10):
        self.send(text.encode() + b"\r")
        return self.lines(replies, timeout)

    def frame(self, timeout=10):
        """The next frame: (code, sequence, payload), its checksum checked."""
        end = time.monotonic() + timeout
        while True:
            start = self.pending.find(bytes([MARK, MARK]))
            if start >= 0 and len(self.pending) >= start + 10:
                total, length, code, sequence = struct.unpack("<HHHH", self.pending[start + 2:start + 10])
                if len(self.pending) >= start + 10 + length:
                    payload = self.pending[start + 10:start + 10 + length]
                    self.pending = self.pending[start + 10 + length:]
                    expect(total == frame_sum(length, code, sequence, payload),
                           "the reply frame's checksum %d is not its bytes' %d" % (
                               total, frame_sum(length, code, sequence, payload)))
                    return code, sequence, payload
            left = end - time.monotonic()
            if left <= 0:
                raise Failure("no whole reply frame in %d s (received %r)" % (timeout, self.pending[:64]))
            self._read(left)

    def request(self, command, sequence, payload=b"", timeout=10):
        self.send(make_frame(command, sequence, payload))
        return self.frame(timeout)


class SerialUnit(Unit):
    """A unit whose port 0 is a real port: the slave of a pseudo terminal the test holds."""

    def start(self):
        if not hasattr(self, "port"):
            self.port = Port()
            with open(self.path("tarvo.ini"), "a") as ini:
                ini.write("[Uart0]\nEmulated=0\nDevice=%s\n" % self.port.device)
        super().start()

    def close(self):
        super().close()
        if hasattr(self, "port"):
            self.port.close()


def run_serial(scenario, name, **unit_options):
    """driver.run on a unit whose port 0 is the test's pseudo terminal."""
    import driver
    driver.Unit = SerialUnit
    driver.run(scenario, name, **unit_options)
