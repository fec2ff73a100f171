#!/usr/bin/env python3
# A caller for intro-door, for bench/door_cpu.sh: runs the door on a pseudo-terminal, reads all
# it sends (answering its questions as SyncTERM would, or never), and prints how long it took
# from the start to the first frame and the door's CPU time over SECONDS, in nanoseconds.
#   bench/door_caller.py DOOR SECONDS answer|silent [DOOR-OPTION...]
import os
import pty
import select
import sys
import time

door, seconds, mode, options = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4:]
ANSWERS = b'\x1b[<0;1;2;3;4;5;6;7c\x1b[1;4R\x1b[=67;84;101;114;109;1;324c'


def cpu_ns(pid):
    total = 0
    for task in os.listdir(f'/proc/{pid}/task'):
        with open(f'/proc/{pid}/task/{task}/schedstat') as stat:
            total += int(stat.read().split()[0])
    return total


start = time.monotonic()
pid, fd = pty.fork()
if pid == 0:
    os.execv(door, [door, '--seconds', str(int(seconds) + 5)] + options)
received = b''
first_frame = None
answered = False
before = None
measure_from = start + 1.0
while time.monotonic() < measure_from + seconds:
    if before is None and time.monotonic() >= measure_from:
        before = cpu_ns(pid)
    ready, _, _ = select.select([fd], [], [], 0.05)
    if not ready:
        continue
    data = os.read(fd, 65536)
    if first_frame is None:
        received += data
        if mode == 'answer' and not answered and b'\x1b[c' in received:
            os.write(fd, ANSWERS)
            answered = True
        # The questions end with CSI c; the first frame follows them.
        at = received.find(b'\x1b[c')
        if at >= 0 and len(received) > at + 3:
            first_frame = time.monotonic() - start
after = cpu_ns(pid)
os.write(fd, b'q')
os.waitpid(pid, 0)
print(f'{first_frame:.3f} {after - before}')
