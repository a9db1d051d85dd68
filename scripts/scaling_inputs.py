#!/usr/bin/env python3
"""Writes the inputs of scripts/scaling.sh: records that stress the reader, the JSON
dump, the writer, the board renderer and the printed figure.

    scaling_inputs.py KIND SCALE OUT

KIND is one of commas, label, figures, gaps, moves; SCALE (1, 10, 100 ...) multiplies the
base size of the kind. The records are CP932 (ASCII) native records with CR LF line ends.
"""
import sys

HEADER = [
    "[Header]",
    "Ver=VRK3,200",
    "Crypt=0,PLAIN_VRK_FILE,READ_WRITE",
    "Size=19",
]

POINTS = [chr(64 + x) + chr(64 + y) for y in range(1, 20) for x in range(1, 20)]


def move(n, point=None):
    colour = "B1" if n % 2 else "W1"
    return "%s,%s,%d,0" % (point or POINTS[(n * 7) % len(POINTS)], colour, n)


def commas(scale):
    # About 500 KB per scale unit: long comma runs in the escaped header values (title and
    # persons), in move lines and in comment lines.
    run = "," * (25_000 * scale)
    lines = HEADER + [
        "Title=" + run,
        "PlayerB=" + run,
        "PlayerW=" + run,
        "Place=" + run,
        "[Data]",
    ]
    lines += [",,,,,,,," for _ in range(10_000 * scale)]
    lines += [move(n) for n in range(1, 1 + 1_000 * scale)]
    lines += ["[Figure]", ".Text,1"]
    lines += [",,,,,,,,,,,,,,,,,,,," for _ in range(10_000 * scale)]
    lines += [".EndText"]
    return lines


def label(scale):
    # One label of 500 KB per scale unit on the point C3.
    return HEADER + ["[Data]", 'CC,MK,"' + "A" * (500_000 * scale) + '",0', move(1, "DD")]


def figures(scale):
    # 10,000 comment figures per scale unit, one a move.
    count = 10_000 * scale
    lines = HEADER + ["[Data]"] + [move(n) for n in range(1, count + 1)] + ["[Figure]"]
    for n in range(1, count + 1):
        lines += [".Text,%d" % n, "comment %d" % n, ".EndText"]
    return lines


def gaps(scale):
    # 10,000 short gaps per scale unit: every other move number is missing.
    count = 10_000 * scale
    return HEADER + ["[Data]"] + [move(2 * n - 1) for n in range(1, count + 1)]


def moves(scale):
    # 1,000 moves per scale unit, cycling over the points: most land on taken points
    # and go to the printed overlap list.
    count = 1_000 * scale
    return HEADER + ["[Data]"] + [move(n) for n in range(1, count + 1)]


def main():
    kind, scale, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    lines = {"commas": commas, "label": label, "figures": figures, "gaps": gaps,
             "moves": moves}[kind](scale)
    with open(out, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
