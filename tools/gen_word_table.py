#!/usr/bin/env python3
"""Writes the word table of the segmenter (kestrix-words.dat) from jieba's
dict.txt: python3 gen_word_table.py DICT OUT.

The table is a trie over GBK characters. Every character that can be part of a
word (a Chinese character U+4E00..U+9FD5, an ASCII letter or digit, one of
+#&._%-) has a character id; upper-case letters share the id of their lower
case, so words are found without regard to case. The first level of the trie
is indexed by character id directly; deeper nodes keep their children sorted
by character id. A node that ends a word carries log(freq) - log(total), the
weight the segmenter adds up, computed here so every platform adds the same
doubles. Words holding a character outside that set can never be matched and
are left out, but their frequencies still count towards the total, as in
jieba. The build runs this script; the output is not committed.

Layout (little-endian, every array padded to 8 bytes):
  "KXWD", u32 version, u32 chars C, u32 nodes N, u32 children E, u32 0,
  f64 -log(total): the weight of a character that starts no word
  u16 charId[65536]   by code: a byte b as b, a pair as lead << 8 | trail
  u16 charCode[C]     the code of every id (id 0: none)
  u32 childBegin[N+1] children of node n: [childBegin[n], childBegin[n+1])
  f64 weight[N]       0 when the node ends no word
  u32 parent[N]
  u16 nodeChar[N]
  u16 childChar[E]
  u32 childNode[E]
Nodes 1..C-1 are the one-character prefixes, node c for character id c.
"""
import math
import struct
import sys

VERSION = 1
JOINERS = "+#&._%-"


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
    log_total = math.log(total)

    # Trie: node -> {char id: node}; nodes 1..C-1 are the characters.
    C = len(codes)
    children = [dict() for _ in range(C)]
    weight = [0.0] * C
    parent = [0] * C
    node_char = list(range(C))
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
        node = ids[0]
        for c in ids[1:]:
            nxt = children[node].get(c)
            if nxt is None:
                nxt = len(children)
                children.append(dict())
                weight.append(0.0)
                parent.append(node)
                node_char.append(c)
                children[node][c] = nxt
            node = nxt
        # Case variants of one word (4S店, 4s店) keep the larger weight.
        weight[node] = max(weight[node] or -math.inf, math.log(count) - log_total)

    # Renumber the deeper nodes breadth first, so a node's children lie together.
    order = list(range(C))
    for n in order:
        if n == 0:
            continue
        order.extend(sorted(children[n].values(), key=lambda m: node_char[m]))
    new_id = {old: new for new, old in enumerate(order)}
    N = len(order)
    child_begin = [0] * (N + 1)
    child_char, child_node = [], []
    for new, old in enumerate(order):
        child_begin[new] = len(child_node)
        for c in sorted(children[old]):
            child_char.append(c)
            child_node.append(new_id[children[old][c]])
    child_begin[N] = len(child_node)
    E = len(child_node)

    def pad(b):
        return b + b"\0" * (-len(b) % 8)

    out = bytearray()
    out += struct.pack("<4s5Id", b"KXWD", VERSION, C, N, E, 0, -log_total)
    out += pad(struct.pack("<65536H", *char_id))
    out += pad(struct.pack("<%dH" % C, *codes))
    out += pad(struct.pack("<%dI" % (N + 1), *child_begin))
    out += pad(struct.pack("<%dd" % N, *(weight[o] for o in order)))
    out += pad(struct.pack("<%dI" % N, *(new_id[parent[o]] if o >= C else 0 for o in order)))
    out += pad(struct.pack("<%dH" % N, *(node_char[o] for o in order)))
    out += pad(struct.pack("<%dH" % E, *child_char))
    out += pad(struct.pack("<%dI" % E, *child_node))
    with open(out_path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
