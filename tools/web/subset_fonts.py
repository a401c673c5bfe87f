"""Cuts the packaged fonts down to the characters the game can show, for the web page (pyftsubset, Debian's
fonttools).

Usage: subset_fonts.py FONT_DIR OUT_DIR TEXT_DIR...
The characters are every character in the text files (JSON, CSV, text) under the TEXT_DIRs, plus printable
ASCII and a few symbols players type or numbers use. The CJK collection's Simplified Chinese face (index 2, the
one the game picks) becomes NotoSansCJK-Regular.otf; the other fonts keep their names.
"""
import os
import subprocess
import sys

EXTRA = "".join(chr(c) for c in range(32, 127)) + "×·•…–—‘’“”€£¥°±%‰™©®←→↑↓★☆♪♫✓✔✕✖♥❤、。，！？：；（）《》「」【】"


def characters(folders):
    found = set(EXTRA)
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith((".json", ".csv", ".txt", ".script")):
                    continue
                try:
                    with open(os.path.join(root, name), encoding="utf-8-sig") as text:
                        found.update(text.read())
                except (UnicodeDecodeError, OSError):
                    continue
    return "".join(sorted(c for c in found if c.isprintable()))


def subset(source, target, text_file, number=0):
    if os.path.exists(target) and os.path.getmtime(target) >= max(os.path.getmtime(source),
                                                                   os.path.getmtime(text_file)):
        return
    subprocess.run(["pyftsubset", source, "--font-number=%d" % number, "--text-file=" + text_file,
                    "--output-file=" + target, "--layout-features=*", "--no-hinting", "--desubroutinize"],
                   check=True)


def main():
    fonts, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    text_file = os.path.join(out, ".characters.txt")
    text = characters(sys.argv[3:])
    previous = open(text_file, encoding="utf-8").read() if os.path.exists(text_file) else None
    if previous != text:
        with open(text_file, "w", encoding="utf-8") as handle:
            handle.write(text)
    for name in sorted(os.listdir(fonts)):
        source = os.path.join(fonts, name)
        if name.endswith(".ttc"):
            subset(source, os.path.join(out, name[:-4] + ".otf"), text_file, number=2)
        elif name.endswith((".ttf", ".otf")):
            subset(source, os.path.join(out, name), text_file)
    print("subset_fonts: %d characters" % len(text))


if __name__ == "__main__":
    main()
