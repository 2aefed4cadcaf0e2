#!/usr/bin/env python3
"""Writes the seed corpora of fuzz/corpus/ from the project's own fixtures:
the demo story (which the tests play end to end), the script snippets of the
interpreter's tests, the start-up interface pictures, the damaged archives of
the data tests, and the two inputs of the placeholder and compile faults.
Run it again after changing it; the seeds are kept in the repository."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def cp932(text):
    return text.encode("cp932")  # the one-way characters are left to the tools' seeds


def script(text):
    """A script text as the player holds it: CP932, 0x01 for each line end."""
    return cp932(text).replace(b"\n", b"\x01")


def scramble(data):
    out = bytearray(len(data))
    for k in range(0, len(data) - 1, 2):
        out[k], out[k + 1] = data[k + 1], data[k]
    if len(data) % 2:
        out[-1] = data[-1]
    return bytes(255 - b for b in out)


def bmp24(w, h, colour):
    row = (w * 3 + 3) & ~3
    pixels = b"".join((bytes((colour & 255, (colour >> 8) & 255, colour >> 16)) * w).ljust(row, b"\0") for _ in range(h))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def bmp_palette(w, h, bits, top_down=False, rle=False):
    colours = 1 << bits
    palette = b"".join(bytes((i * 37 & 255, i * 91 & 255, i * 13 & 255, 0)) for i in range(colours))
    row = ((w * bits + 31) // 32) * 4
    if rle:
        data = b""
        for y in range(h):
            data += bytes((w, y % colours)) + b"\0\0"
        data += b"\0\1"
        compression = 1
    else:
        data = b"".join(bytes((y * 17 + x) & 255 for x in range(row)) for y in range(h))
        compression = 0
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bits, compression, len(data), 0, 0, colours, 0)
    return header + info + palette + data


def bmp32(w, h):
    pixels = b"".join(bytes((x * 40 & 255, y * 40 & 255, 128, 255)) for y in range(h) for x in range(w))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return header + info + pixels


def archive(members, d=None, extra=b""):
    directory = b""
    data = b""
    for name, body in members:
        directory += name + b"," + struct.pack("<II", len(body), len(data))
        data += scramble(body)
    directory += extra
    return struct.pack("<I", len(directory) if d is None else d) + scramble(directory) + data


def write(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# ---- scripts: the demo story and one snippet per command family ----------------
with open(os.path.join(HERE, "..", "demo", "script.txt"), encoding="utf-8") as f:
    demo = f.read()

names74 = "6990;" + "％２" * 74 + "\n6991;" + "％３" * 74 + "\n" + "％１" * 74 + "\n"
snippets = {
    "demo": demo,
    "messages": "一つ目\n988;続けて\n二つ目、％１と％２と％３。\n1470\n1990\n" + "あ" * 149 + "\n",
    "nested_names": names74,
    "variables": "50001;x;7\n50001;s;文字\n50014;s;別\n50032;r;1;6\n51100;x=x*2+r\n50002;s\n50001;x;1\n",
    "conditions": "50001;n;3\n50080;n==3\n{50001;A;1\n}\n50083\n{50001;B;1\n}\n50080;n>=2,n<9\n{\n「中」\n}\n",
    "calls": "414;sub\n7115;end\n[147]sub\n50001;in;1\n411\n[147]end\n412\n21470;\n",
    "loops": "50001;n;0\n[147]COUNT\n51100;n=n+1\n50080;n<30\n{7115;COUNT\n}\n3333;\n;3333;\n550\n",
    "never_waits": "一つ目\n[147]LOOP\n50001;x;1\n7115;LOOP\n",
    "calls_itself": "一つ目\n[147]AGAIN\n414;AGAIN\n",
    "waits": "9114;500\n9114;0\n9114;-5\n9114;abc\n終わり\n3230\n",
    "backgrounds": "2315;bg.bmp;0;0\n2315;tall.bmp;1;1;100\n2315;wide.bmp;2;2;50\n2315;broken.bmp;3;0\n2315;none.bmp;1;0\n文\n",
    "effects": "19101;1;3;100\n19101;2;255;0;0;200\n19101;3;5;100\n文\n",
    "sequence": "6542;10;20;sp.bmp;100;50;sp.bmp;1;100;END\n6542;0;0;empty.bmp;END\n文\n",
    "viewer": "4451;CGDATA\\v.bmp\n4451;v.bmp\n5689\n文\n",
    "buttons": "4071;b1;grp;100;100;bt_on.bmp;bt_off.bmp;-1;1;12;1\n1515;grp\n1404;grp\n31651;grp\n23188;grp;1\n文\n",
    "regions": "8001;r1;テキスト\n50001;q;1\n411\n[8003]\n4073;r1;s1;0;s1\n1515;r1\n8004;r1\n8002;r1\n8010;r1\n[147]s1\n411\n",
    "choices": "8001;opt;はい\n411\n[8003]\n8001;opt;いいえ\n411\n[8003]\n2841;opt;0;1\n2842;opt;1\n文\n",
    "screen": "2630\n2633\n1990\n文\n21470;\n",
    "sections": "[147]\x01[147]a;b\nx\n[147]" + "長" * 40 + "\n[147]BREAKID\n文\n",
}
for name, text in snippets.items():
    body = script(text)
    for target in ("run_loop", "script_file", "tokenizer"):
        write(target, name, body)
write("tokenizer", "quotes", script('"a;b",c;d\n{x}\n  y  \n\t1\n'))

# ---- archives: the interface members, and the damage of the data tests ----------
interface = [
    (b"textwindow.bmp", bmp24(8, 4, 0x203060)),
    (b"feadpat.dat", bmp_palette(64, 8, 1)),
    (b"cur.bmp", bmp24(2, 2, 0xFFE040)),
]
good = archive(interface)
write("archive", "good", good)
write("archive", "odd_member", archive([(b"abc", b"abc"), (b"e", b"")]))
write("archive", "truncated", good[: len(good) - 20])
write("archive", "directory_too_long", archive(interface, d=len(good)))
write("archive", "cut_entry", archive(interface, extra=b"last.bmp,\x01\x02"))
write("archive", "long_name", archive([(b"n" * 120, b"x")]))
write("archive", "past_end", good[:4] + scramble(b"cur.bmp," + struct.pack("<II", 0x7FFFFFF0, 0)) + b"\0" * 8)
write("archive", "short", b"\x05\0")

# ---- pictures: every depth the loader takes, and broken headers -----------------
write("bmp", "rgb24", bmp24(5, 3, 0x00FF00))
write("bmp", "mono", bmp_palette(64, 8, 1))
write("bmp", "pal4", bmp_palette(7, 5, 4))
write("bmp", "pal8", bmp_palette(9, 4, 8))
write("bmp", "pal8_topdown", bmp_palette(9, 4, 8, top_down=True))
write("bmp", "rle8", bmp_palette(6, 3, 8, rle=True))
write("bmp", "rgb32", bmp32(3, 3))
write("bmp", "header_only", bmp24(5, 3, 0)[:54])
write("bmp", "empty", b"")

# ---- messages: name, nickname, reading, message ---------------------------------
def layout(name, nick, reading, message):
    return b"\0".join((cp932(name), cp932(nick), cp932(reading), cp932(message)))


write("layout", "plain", layout("雪斗", "ユキ", "ゆきと", "こんにちは、％１。" * 8))
write("layout", "nested", layout("％２" * 74, "％３" * 74, "ゆきと", "％１" * 74))
write("layout", "marks", layout("", "", "", "。" * 40 + "、" * 40))
write("layout", "half_width", layout("a", "b", "c", "abc" * 60 + "ｱｲｳ" * 20))
write("layout", "lead_at_end", b"\x81\0\0\0" + cp932("あいう") + b"\x81")

# ---- tools: a source to compile, a script to decompile, an archive to unpack -----
write("tools", "source", demo.encode("utf-8"))
write("tools", "one_way", "¢〜¥‾—−‖\n".encode("utf-8"))
write("tools", "script", scramble(script(demo)))
write("tools", "archive", good)
