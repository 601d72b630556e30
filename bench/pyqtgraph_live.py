#!/usr/bin/python3
"""A minimal live plot with pyqtgraph, the peer of bench/live_plot_side_by_side.sh:

    pyqtgraph_live.py PORT [INTERVAL_MS] [WIDTH HEIGHT]

reads the pseudo-terminal PORT as it comes (raw mode, a socket notifier on the GUI thread),
splits the bytes into lines, parses each comma-separated line into floats and keeps the first
value of the newest 10,000 numeric lines; every INTERVAL_MS (200) it hands them to the curve
when new ones came. It counts the paints of the plot's view; the first SIGUSR1 notes the count,
the second prints "redraws N" (the paints in between) and ends the process at once.
"""
import collections
import os
import signal
import sys
import termios
import tty

import numpy as np
import pyqtgraph as pg
from pyqtgraph.Qt import QtCore

WINDOW = 10_000


class LivePlot:
    def __init__(self, port, interval_ms, size):
        self.fd = os.open(port, os.O_RDONLY | os.O_NOCTTY | os.O_NONBLOCK)
        tty.setraw(self.fd, termios.TCSANOW)
        self.partial = b""
        self.values = collections.deque(maxlen=WINDOW)
        self.fresh = False
        self.paints = 0
        self.noted = None
        self.widget = pg.PlotWidget(title="Plot of Column 1")
        self.widget.setLabel("bottom", "Sample")
        self.widget.setLabel("left", "Value")
        self.widget.setXRange(0, WINDOW - 1)
        self.curve = self.widget.plot(pen=pg.mkPen("#1f77b4", width=1.5))
        self.widget.resize(*size)
        self.filter = PaintCounter(self)
        self.widget.viewport().installEventFilter(self.filter)
        self.notifier = QtCore.QSocketNotifier(self.fd, QtCore.QSocketNotifier.Type.Read)
        self.notifier.activated.connect(self.read)
        self.timer = QtCore.QTimer()
        self.timer.timeout.connect(self.redraw)
        self.timer.start(interval_ms)
        self.widget.show()

    def read(self, *_):
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return
        lines = (self.partial + data).split(b"\n")
        self.partial = lines.pop()
        for line in lines:
            fields = line.strip().split(b",")
            try:
                row = [float(field) for field in fields]
            except ValueError:
                continue
            if row:
                self.values.append(row[0])
                self.fresh = True

    def redraw(self):
        if not self.fresh:
            return
        self.fresh = False
        self.curve.setData(np.fromiter(self.values, dtype=float, count=len(self.values)))

    def mark(self, *_):
        if self.noted is None:
            self.noted = self.paints
            return
        sys.stdout.write(f"redraws {self.paints - self.noted}\n")
        sys.stdout.flush()
        os._exit(0)


class PaintCounter(QtCore.QObject):
    def __init__(self, plot):
        super().__init__()
        self.plot = plot

    def eventFilter(self, _watched, event):
        if event.type() == QtCore.QEvent.Type.Paint:
            self.plot.paints += 1
        return False


def main():
    port = sys.argv[1]
    interval_ms = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    size = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) > 4 else (1000, 500)
    app = pg.mkQApp("pyqtgraph live")
    plot = LivePlot(port, interval_ms, size)
    signal.signal(signal.SIGUSR1, plot.mark)
    # Lets the interpreter run the signal handler while the event loop waits.
    wake = QtCore.QTimer()
    wake.timeout.connect(lambda: None)
    wake.start(50)
    app.exec()


if __name__ == "__main__":
    main()
