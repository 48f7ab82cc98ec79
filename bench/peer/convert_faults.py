#!/usr/bin/python3
"""Fault-slip field book to a TAB table, as a geologist would script it.

Reads planes written NS60E, EW30N, N30E60SE or N20EV and striae written as
trend/plunge (30/40), projects the striae onto their plane and measures the
misfit with the formulas Kelvane uses, and writes one TAB-separated row per
record: plane, striae, dip direction, dip, trend, plunge, sense, remark, the
angles with one decimal. Other notations and unreadable tokens are left as
'?'. Kelvane's benchmarks run it beside kelvane-convert on the same file.

Usage: convert_faults.py INPUT > OUTPUT
"""

import math
import sys


def plane(token):
    """Dip direction and dip of a plane token, or None."""
    t = token.upper()
    try:
        if t[:2] in ("NS", "EW"):
            sides = {"NS": {"E": 90.0, "W": 270.0}, "EW": {"N": 0.0, "S": 180.0}}[t[:2]]
            return sides[t[-1]], float(t[2:-1])
        letter = 2 if t[2].isalpha() else 3
        strike, east = float(t[1:letter]), t[letter] == "E"
        if t[-1] == "V":
            return (strike + 270.0 if east else 90.0 - strike) % 360.0, 90.0
        rest = t[letter + 1:]
        digits = 1 if rest[1:2].isalpha() else 2
        dip, side = float(rest[:digits]), rest[digits:]
        if side in ("S", "SE" if east else "SW", "E" if east else "W"):
            return (strike + 90.0 if east else 270.0 - strike) % 360.0, dip
        return (strike + 270.0 if east else 90.0 - strike) % 360.0, dip
    except (KeyError, IndexError, ValueError):
        return None


def vector(trend, plunge):
    t, p = math.radians(trend), math.radians(plunge)
    return (math.cos(p) * math.sin(t), math.cos(p) * math.cos(t), -math.sin(p))


def striae(token, dip_direction, dip):
    """Trend and plunge projected onto the plane, and the misfit, or None."""
    try:
        trend, plunge = (float(part) for part in token.split("/"))
    except ValueError:
        return None
    line = vector(trend, plunge)
    normal = vector(dip_direction, dip - 90.0)
    across = sum(a * b for a, b in zip(line, normal))
    projection = [a - across * b for a, b in zip(line, normal)]
    length = math.sqrt(sum(a * a for a in projection))
    if length < 1e-6:
        return None
    unit = [a / length for a in projection]
    misfit = math.degrees(math.acos(max(-1.0, min(1.0, sum(a * b for a, b in zip(line, unit))))))
    trend = math.degrees(math.atan2(unit[0], unit[1])) % 360.0
    plunge = math.degrees(math.asin(max(-1.0, min(1.0, -unit[2]))))
    return trend, plunge, misfit


def main():
    rows = []
    # Latin-1 reads and writes every byte as it is.
    with open(sys.argv[1], encoding="latin-1", newline="") as book:
        for line in book:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            data, hash_mark, remark = line.partition("#")
            remark = hash_mark + remark
            tokens = data.split(None, 2)
            tokens += [""] * (3 - len(tokens))
            angles = ["?"] * 4
            read = plane(tokens[0]) if tokens[0] != "H" else None
            if read:
                angles[0:2] = ["%.1f" % read[0], "%.1f" % read[1]]
                converted = striae(tokens[1], *read) if "/" in tokens[1] else None
                if converted:
                    angles[2:4] = ["%.1f" % converted[0], "%.1f" % converted[1]]
                    remark = "Misfit=%.1f %s" % (converted[2], remark)
            rows.append("\t".join([tokens[0], tokens[1]] + angles + [tokens[2].strip(), remark]))
    sys.stdout.reconfigure(encoding="latin-1", newline="")
    sys.stdout.write("".join(row + "\r\n" for row in rows))


if __name__ == "__main__":
    main()
