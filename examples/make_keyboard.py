#!/usr/bin/env python3
"""Draws the demo application's soft keyboard: KB_MAIN.xml (the key map), KB_MAIN.bin (the
picture at rest) and KB_MAIN_SEL.bin (every key pressed), in the runtime's bitmap format
(u16 width, u16 height, then RGB565 pixels, all little-endian).

    examples/make_keyboard.py examples/demo
"""
import struct
import sys

KEY_W, KEY_H = 24, 20
WIDTH, HEIGHT = 240, 4 * KEY_H

# A 3x5 glyph per character: five rows of three bits, the top row first.
GLYPHS = {
    'a': "010101111101101", 'b': "110101110101110", 'c': "011100100100011", 'd': "110101101101110",
    'e': "111100110100111", 'f': "111100110100100", 'g': "011100101101011", 'h': "101101111101101",
    'i': "111010010010111", 'j': "001001001101010", 'k': "101101110101101", 'l': "100100100100111",
    'm': "101111111101101", 'n': "110101101101101", 'o': "010101101101010", 'p': "110101110100100",
    'q': "010101101110011", 'r': "110101110101101", 's': "011100010001110", 't': "111010010010010",
    'u': "101101101101111", 'v': "101101101101010", 'w': "101101111111101", 'x': "101101010101101",
    'y': "101101010010010", 'z': "111001010100111", '<': "001010100010001", '_': "000000000000111",
    'O': "010101101101010", 'K': "101101110101101",
}

# (x, y, width, label, codes): codes are key codes; 14 is backspace, 13 Enter.
def layout():
    keys = []
    for row, (offset, letters) in enumerate(((0, "qwertyuiop"), (12, "asdfghjkl"), (12, "zxcvbnm"))):
        for i, ch in enumerate(letters):
            keys.append((offset + i * KEY_W, row * KEY_H, KEY_W, ch, [ord(ch)]))
    keys.append((12 + 7 * KEY_W, 2 * KEY_H, 2 * KEY_W, "<", [14]))
    keys.append((24, 3 * KEY_H, 7 * KEY_W, "_", [32]))
    keys.append((24 + 7 * KEY_W, 3 * KEY_H, 2 * KEY_W, "OK", [13]))
    return keys

def rgb565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3

def picture(keys, face, ink, frame):
    px = [[rgb565(96, 96, 96)] * WIDTH for _ in range(HEIGHT)]
    for x, y, w, label, _ in keys:
        for yy in range(y + 1, y + KEY_H - 1):
            for xx in range(x + 1, x + w - 1):
                edge = yy in (y + 1, y + KEY_H - 2) or xx in (x + 1, x + w - 2)
                px[yy][xx] = frame if edge else face
        text_w = len(label) * 8 - 2
        tx, ty = x + (w - text_w) // 2, y + (KEY_H - 10) // 2
        for n, ch in enumerate(label):
            bits = GLYPHS[ch]
            for gy in range(5):
                for gx in range(3):
                    if bits[gy * 3 + gx] == "1":
                        for dy in range(2):
                            for dx in range(2):
                                px[ty + gy * 2 + dy][tx + n * 8 + gx * 2 + dx] = ink
    return struct.pack("<HH", WIDTH, HEIGHT) + b"".join(struct.pack("<H", p) for row in px for p in row)

def key_map(keys):
    lines = ['<keyboard keycount="%d">' % len(keys)]
    for x, y, w, label, codes in keys:
        lines.append('<key x="%d" y="%d" w="%d" h="%d" %s>' % (x, y, w, KEY_H, " ".join('a="%d"' % k for k in codes)))
    return "\n".join(lines) + "\n</keyboard>\n"

def main(folder):
    keys = layout()
    with open(folder + "/KB_MAIN.xml", "w") as f:
        f.write(key_map(keys))
    with open(folder + "/KB_MAIN.bin", "wb") as f:
        f.write(picture(keys, rgb565(232, 232, 232), rgb565(0, 0, 0), rgb565(160, 160, 160)))
    with open(folder + "/KB_MAIN_SEL.bin", "wb") as f:
        f.write(picture(keys, rgb565(40, 80, 160), rgb565(255, 255, 255), rgb565(20, 40, 100)))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "examples/demo")
