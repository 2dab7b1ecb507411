#!/usr/bin/env python3
"""Writes the word table of the segmenter (kestrix-words.dat) from jieba's
dict.txt: python3 gen_word_table.py DICT OUT. The build runs it; the output
is not committed.

The table is a trie over GBK characters. Every character that can be part of a
word (a Chinese character U+4E00..U+9FD5, an ASCII letter or digit, one of
+#&._%-) has a character id; upper-case letters share the id of their lower
case, so words are found without regard to case. Node c (1 <= c < C) is the
one-character prefix of character id c. Every longer prefix is a slot of an
open-addressing hash table keyed by (parent node, character id), and its node
number is SLOT_BASE + the slot's index, so that finding a child costs one
probe and the slot also holds the node's parent, character and weight. A node
that ends a word carries log(freq) - log(total), the weight the segmenter adds
up, computed here so every platform adds the same doubles; weights are kept
once each in a small table that nodes index. Words holding a character
outside that set can never be matched and are left out, but their
frequencies still count towards the total, as in jieba.

Layout (little-endian, every array padded to 8 bytes):
  "KXWD", u32 version, u32 chars C, u32 slot bits B, u32 weights W, u32 0,
  f64 -log(total): the weight of a character that starts no word
  u16 charId[65536]   by code: a byte b as b, a pair as lead << 8 | trail
  u16 charCode[C]     the code of every id (id 0: none)
  u16 charWeight[C]   weight index of every character node
  f64 weight[W]       weight[0] = 0: the node ends no word
  slot[2^B]           u32 parent (0: empty), u16 character id, u16 weight index
The slot of (parent, c) is probed from hash(parent, c) on, one slot further each
time; hash(p, c) = ((p << 16 | c) * 0x9E3779B97F4A7C15 mod 2^64) >> (64 - B).
"""
import math
import struct
import sys

VERSION = 2
JOINERS = "+#&._%-"
SLOT_BASE = 65536
MULTIPLIER = 0x9E3779B97F4A7C15


def word_chars():
    """Character id of every code, and the code of every id."""
    codes = [0]
    for c in "0123456789abcdefghijklmnopqrstuvwxyz" + JOINERS:
        codes.append(ord(c))
    for lead in range(0x81, 0xFF):
        for trail in range(0x40, 0xFF):
            if trail == 0x7F:
                continue
            try:
                ch = bytes([lead, trail]).decode("gbk")
            except UnicodeDecodeError:
                continue
            if "\u4e00" <= ch <= "\u9fd5":
                codes.append(lead << 8 | trail)
    char_id = [0] * 65536
    for i, code in enumerate(codes):
        char_id[code] = i
    for c in range(ord("A"), ord("Z") + 1):
        char_id[c] = char_id[c + 32]
    return char_id, codes


def read_dict(path):
    freq = {}
    total = 0
    with open(path, encoding="utf-8") as f:
        for line in f:
            word, count = line.strip().split(" ")[:2]
            freq[word] = int(count)
            total += int(count)
    return freq, total


def main():
    dict_path, out_path = sys.argv[1], sys.argv[2]
    char_id, codes = word_chars()
    freq, total = read_dict(dict_path)

    # The trie as nested dicts: prefix (tuple of ids) -> largest count of a
    # word it ends (case variants such as 4S店 and 4s店 meet), 0 for none.
    ends = {}
    for word, count in freq.items():
        try:
            gbk = word.encode("gbk")
        except UnicodeEncodeError:
            continue
        ids = []
        i = 0
        while i < len(gbk):
            code = gbk[i] << 8 | gbk[i + 1] if gbk[i] >= 0x81 else gbk[i]
            i += 2 if gbk[i] >= 0x81 else 1
            ids.append(char_id[code])
        if 0 in ids or count <= 0:
            continue
        ids = tuple(ids)
        for n in range(1, len(ids)):
            ends.setdefault(ids[:n], 0)
        ends[ids] = max(ends.get(ids, 0), count)

    log_total = math.log(total)
    weights = [0.0] + sorted({math.log(c) - log_total for c in ends.values() if c > 0})
    weight_index = {w: i for i, w in enumerate(weights)}
    windex = lambda count: weight_index[math.log(count) - log_total] if count > 0 else 0

    C = len(codes)
    char_weight = [0] * C
    longer = sorted((p for p in ends if len(p) > 1), key=lambda p: (len(p), p))
    bits = max(16, (2 * len(longer)).bit_length())
    size = 1 << bits
    slot_parent, slot_char, slot_weight = [0] * size, [0] * size, [0] * size
    node_of = {}
    for p, count in ends.items():
        if len(p) == 1:
            char_weight[p[0]] = windex(count)
            node_of[p] = p[0]
    for p in longer:  # shorter prefixes first: a parent has its node before its children
        parent, c = node_of[p[:-1]], p[-1]
        h = ((parent << 16 | c) * MULTIPLIER & (2**64 - 1)) >> (64 - bits)
        while slot_parent[h]:
            h = (h + 1) & (size - 1)
        slot_parent[h], slot_char[h], slot_weight[h] = parent, c, windex(ends[p])
        node_of[p] = SLOT_BASE + h

    def pad(b):
        return b + b"\0" * (-len(b) % 8)

    out = bytearray()
    out += struct.pack("<4s5Id", b"KXWD", VERSION, C, bits, len(weights), 0, -log_total)
    out += pad(struct.pack("<65536H", *char_id))
    out += pad(struct.pack("<%dH" % C, *codes))
    out += pad(struct.pack("<%dH" % C, *char_weight))
    out += pad(struct.pack("<%dd" % len(weights), *weights))
    out += b"".join(struct.pack("<IHH", slot_parent[i], slot_char[i], slot_weight[i]) for i in range(size))
    with open(out_path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
