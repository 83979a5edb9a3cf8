#!/usr/bin/env python3
# Writes the INI fuzz target's seeds into corpus/: settings files as the
# programs keep them (CP932, CR LF), with comments, odd lines and the line
# ends other editors leave.
import os

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
seeds = {
    "ksb": "[DataSource]\r\nDSN=PallexoII\r\nUID=\r\nDBTYPE=0\r\n\r\n[MEMOSET]\r\nITEMNAME=部品\r\n",
    "comments": "; settings\r\n[System Data]\r\n  Key = value with blanks  \r\n# other\r\nnoequals\r\n[Empty]\r\n",
    "unix": "[a]\nx=1\n[b]\ny=2\n[A]\nx=3",
    "crcrlf": "[s]\r\r\nk=v\r\r\n",
    "leadbyte": "[表示]\r\nキー=値\r\n",
    "duplicates": "[s]\r\nk=first\r\nk=second\r\n[s]\r\nk=third\r\n",
}
os.makedirs(here, exist_ok=True)
# A section name that ends in a lone lead byte.
extra = {"leadbyte": b"[\x81]\r\n"}
for name, text in seeds.items():
    data = text.encode("cp932") + extra.get(name, b"")
    with open(os.path.join(here, name + ".ini"), "wb") as f:
        f.write(data)
