#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The seeds are small real inputs: the shipped message file and each of its sections, the
catalog's format texts with fitting arguments, settings files as the program writes them,
text files in both languages, the display's reply frames for every command, and what the
program and other programs put on the clipboard. Run it again after the message file or
a format changes; the fuzzers add their own findings beside these files.
"""
import pathlib
import re
import struct

root = pathlib.Path(__file__).resolve().parent
corpus = root / "corpus"
catalog = (root.parent / "data" / "DIZAZUZ.MSG").read_bytes()


def put(target, name, data):
    folder = corpus / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def field(data):
    data = data[:255]
    return bytes([len(data)]) + data


def sections(content):
    """(name, bytes of the section including its header line) in file order."""
    parts = re.split(rb"(?m)^(?=\[)", content)
    return [(re.match(rb"\[([^\]]*)\]", p).group(1).decode(), p) for p in parts if p.startswith(b"[")]


# ---- message file -------------------------------------------------------------------
put("message_file", "shipped.msg", catalog)
for name, text in sections(catalog):
    put("message_file", f"section-{name.lower()}.msg", text)
put("message_file", "profile-rules.msg",
    b"; comment\r\n[Application]\r\nLastUsedFile0 = \"  /home/a b.txt  \"\r\n"
    b"lastusedfile0=second\r\nNoEquals\r\n=empty key\r\n  [  Other  ]  \r\nk='x'\rk2=\"\n"
    b"[]\n[English]\nsAvailable=\nsAvailable=yes\n")
put("message_file", "hostile-formats.msg",
    b"[English]\r\nsAvailable=1\r\nsFileNotFound=%s%s%s%s%n%p\r\nsMsgString1=%999999999d\r\n"
    b"sInfoOpeningComX=%*d %.*s %ld %lld %-+ #0x %c\r\nsVersion=%\r\nsTextNo=%%%\r\n")

# ---- formatter ----------------------------------------------------------------------
ARGS = {"s": b"\x01" + field("COM1 (/dev/ttyUSB0) Zürich".encode()),
        "d": b"\x00" + struct.pack(">q", -42), "i": b"\x00" + struct.pack(">q", 7),
        "u": b"\x00" + struct.pack(">q", 3000), "x": b"\x00" + struct.pack(">q", 0x83),
        "X": b"\x00" + struct.pack(">q", 0xFF), "c": b"\x00" + struct.pack(">q", 65)}
seen = set()
for line in catalog.splitlines():
    if b"%" not in line or b"=" not in line or line.startswith(b";"):
        continue
    key, text = line.split(b"=", 1)
    text = text.strip().strip(b'"').decode("cp1252").encode()
    if text in seen:
        continue
    seen.add(text)
    conversions = re.findall(r"%[-0+ #]*\d*(?:\.\d+)?([a-zA-Z%])", text.decode())
    args = [ARGS[c] for c in conversions if c in ARGS]
    put("format", f"catalog-{key.decode()}", b"\x01" + field(text) + bytes([len(args)]) + b"".join(args))
for name, header in {"padded": b"\x00\x00\x63\x05\x03", "hex": b"\x00\x03\x70\x08", "string": b"\x00\x06\x41\x0a\x02"}.items():
    put("format", f"single-{name}", header + struct.pack(">q", 12345) + field(b"hello"))

# ---- settings store -----------------------------------------------------------------
KEY = b"[HKEY_LOCAL_MACHINE\\SOFTWARE\\MorviskControls\\DIZAZUZ32\\CurrentVersion]"
store = (b"REGEDIT4\n\n" + KEY + b"\n\"AutoLoadLastUsedFile\"=dword:00000001\n\"ComPort\"=dword:00000000\n"
         b"\"Language\"=\"English\"\n\"ProductType\"=\"VEK-70\"\n")
put("settings_store", "as-written.reg", b"\x02" + field(b"German") + store)
put("settings_store", "integer-write.reg", b"\x81" + field(b"") + store)
put("settings_store", "foreign-lines.reg",
    b"\x04" + field(b"a \"quoted\" \\ value") +
    b"REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Other]\r\n\"Language\"=\"not ours\"\r\n\r\n" + KEY.lower() +
    b"\r\n  \"comport\" = dword:0000000A  \r\n\"Language\"=\"esc\\\"aped\\\\\"\r\n\"Language\"=\"later\"\r\n"
    b"\"ProductType\"=dword:zz\r\n; a comment\r\n")
put("settings_store", "empty.reg", b"\x02" + field(b"English"))

# ---- text file ----------------------------------------------------------------------
def text_file(header_words, product, groups, end=b"\r\n"):
    values = [product, b"5", b"4", b"1", b"0"]
    lines = [w + v for w, v in zip(header_words, values)]
    for number, marks, line0, line1 in groups:
        separator = b"-- %03d --" % number + marks
        lines += [separator.ljust(20, b"-"), line0, line1]
    return end.join(lines) + end

ENGLISH = [b"PRODUCT TYPE = ", b"TEXT DISPLAY FONT = ", b"LIGHT LEVEL = ", b"KEY CLICK = ", b"TEXT BEEP = "]
GERMAN = [b"PRODUKTTYP = ", b"ZEICHENSATZ = ", b"HELLIGKEIT = ", b"TASTENKLICK = ", b"TEXTSIGNAL = "]
sample = [(0, b"", b"Tank #1#2 full", b"at ^1^2:^3^4"), (1, b"PA", b"Pumpe \x81 aus", b"##^^"),
          (2, b"A", b"", b"x" * 30)]
put("text_file", "english-vek72p.txt", text_file(ENGLISH, b"VEK-72P", sample))
put("text_file", "german-vek74.txt", text_file(GERMAN, b"VEK-74", sample))
put("text_file", "vek91-cr-only.txt", text_file(ENGLISH, b"VEK-91", sample, end=b"\r"))
put("text_file", "lf-only-and-ctrl-z.txt", text_file(ENGLISH, b"VEK-70", sample, end=b"\n") + b"\x1a-- 003 --\r\n")
put("text_file", "full-vek71.txt", text_file(ENGLISH, b"VEK-71",
    [(n, b"", b"Text %d" % n, b"#%d ^%d" % (n % 10, n % 10)) for n in range(200)]))
put("text_file", "too-many.txt", text_file(ENGLISH, b"VEK-71",
    [(n % 200, b"", b"T", b"") for n in range(202)]))

# ---- spreadsheet (CSV) files ------------------------------------------------------------
BOM = b"\xef\xbb\xbf"
def csv_rows(rows, end=b"\r\n"):
    return end.join(rows) + end

csv_setup = [b"Product,VEK-72P /N", b"Font,10", b"Light level,2", b"Key feedback,0", b"Text feedback,1"]
put("csv_import", "export-vek72p.csv", BOM + csv_rows([b"Text,Line 1,Line 2,Alarm,Print"] + csv_setup +
    [b'0,"Gr\xc3\xb6\xc3\x9fe, ""A""",  lead,1,0', b"1,Tank #1#2 ^0^1,,0,1", b"2,,,0,0"]))
put("csv_import", "spreadsheet-quoted.csv", csv_rows([b'"Print","Text","Line 2","Line 1","Alarm",""',
    b'"","Product","","vek-70","",""', b'"1","0","two ""q""","\xc3\xa4 #1^2","0",""',
    b'"","","","","",""', b'"0","7","","Seven","1",""'], end=b"\n"))
put("csv_import", "bad-rows.csv", BOM + csv_rows([b"Text,Line 1,Line 2", b"0,a,b", b"0,c,d",
    b'1,"open', b"x,\xe4"]))
put("csv_import", "full-vek71.csv", csv_rows([b"Text,Line 1,Line 2", b"Product,VEK-71"] +
    [b"%d,Text %d,#%d ^%d" % (n, n, n % 10, n % 10) for n in range(200)]))

# ---- display replies ----------------------------------------------------------------
STX, ETX, ACK, NAK = b"\x02", b"\x03", b"\x06", b"\x15"

def frame(command, data):
    return STX + bytes([len(data) + 1, command]) + data + ETX

def identity(name):
    return name.ljust(16)[:16] + b"40217" + b"210" + b"15.03.23"

REPLIES = {  # command selector: (name, product index, text number, answer)
    0: ("read-text", 9, 7, ACK + frame(0x80, b"007" + b"\xf0\xfa\xe9".ljust(20) + b"Hello".ljust(20))),
    1: ("write-text", 9, 7, ACK),
    2: ("read-setup", 9, 0, ACK + frame(0x81, b"54000011" + b"0" * 24)),
    3: ("write-setup-refused", 9, 0, NAK),
    4: ("read-text-parameters", 13, 0, ACK + frame(0x86, bytes([0x80 | (n % 4) for n in range(190)]))),
    5: ("write-text-parameters", 13, 0, ACK),
    6: ("read-clock", 9, 0, ACK + frame(0x88, b"95320192424")),
    7: ("set-clock", 9, 0, ACK),
    8: ("identify", 5, 0, ACK + frame(0x83, identity(b"VEK-72P /T"))),
    9: ("upload", 45, 0, ACK + frame(0x83, identity(b"VEK-91"))),
    10: ("download-wrong-length", 9, 0, ACK + frame(0x83, identity(b"VEK-72"))[:-1]),
}
for selector, (name, product, number, answer) in REPLIES.items():
    put("display_reply", name, bytes([selector, product, number]) + answer)
put("display_reply", "flood", bytes([0, 9, 7]) + bytes(range(256)) * 8)

# ---- network line (what a serial device server sends) ----------------------------------
IAC, SB, SE, WILL, WONT, DO, DONT = 255, 250, 240, 251, 252, 253, 254


def neg(command, option):
    return bytes([IAC, command, option])


def com_port(command, value):
    return bytes([IAC, SB, 44, command]) + value.replace(b"\xff", b"\xff\xff") + bytes([IAC, SE])


SER2NET = (neg(DO, 44) + neg(WILL, 0) + neg(DO, 0) + neg(WILL, 3) + neg(DO, 3) +
           com_port(101, struct.pack(">I", 1200)) + com_port(102, b"\x08") + com_port(103, b"\x03") +
           com_port(104, b"\x01"))
# first byte: bit 0 raw TCP, bit 1 the server closes after its bytes
put("network_line", "ser2net-answers", b"\x00" + SER2NET + b"\x06\x02\x14\x83VEK-72\xff\xff\x03")
put("network_line", "ser2net-then-close", b"\x02" + SER2NET + b"\x06")
put("network_line", "other-settings", b"\x00" + neg(DO, 44) + com_port(101, struct.pack(">I", 9600)) +
    com_port(102, b"\x07") + com_port(103, b"\x01") + com_port(104, b"\x02"))
put("network_line", "refuses-com-port", b"\x00" + neg(DONT, 44) + neg(WONT, 44))
put("network_line", "storm", b"\x00" + b"".join(neg(WILL, o) + neg(DO, o) for o in range(100, 140)) * 4)
put("network_line", "binary-flapping", b"\x00" + (neg(WILL, 0) + neg(WONT, 0)) * 40)
put("network_line", "long-subnegotiation", b"\x00" + neg(DO, 44) + bytes([IAC, SB, 44, 106]) + b"x" * 20000)
put("network_line", "broken-command", b"\x00" + neg(DO, 44) + bytes([IAC, SB, 44, 101, IAC, 1]))
put("network_line", "raw-data", b"\x01" + bytes(range(256)) * 4)
put("network_line", "raw-then-close", b"\x03" + b"\x06\x02\x05\x81\x03")
# bit 2: over TLS, the bytes meeting the handshake
SERVER_HELLO = (b"\x02\x00\x00\x46\x03\x03" + bytes(range(32)) + b"\x20" + bytes(32) +
                b"\x13\x01\x00")
put("network_line", "tls-server-hello", b"\x04\x16\x03\x03" + struct.pack(">H", len(SERVER_HELLO)) +
    SERVER_HELLO)
put("network_line", "tls-alert-then-close", b"\x06\x15\x03\x03\x00\x02\x02\x28")
put("network_line", "tls-telnet-answer", b"\x05" + SER2NET)
put("network_line", "tls-huge-record", b"\x04\x16\x03\x03\xff\xff" + b"\x0b" * 3000)
put("network_line", "plain-meets-tls-alert", b"\x03\x15\x03\x03\x00\x02\x02\x0a")

# ---- clipboard ----------------------------------------------------------------------
OWN = ('<html><head><meta charset="utf-8"></head><body><!--StartFragment-->'
       '<span style="font-family:\'Courier New\',monospace; white-space:pre">Tank '
       '<span style="color:#008000">12</span> full<br>at <span style="color:#0000ff">12</span>:'
       '<span style="color:#0000ff">34</span></span><!--EndFragment--></body></html>')
OFFICE = ('<!DOCTYPE html><html><body><p style="margin:0"><font color="#008000">#1</font>'
          '<b>  two  spaces</b>\t<img src="file:///etc/passwd"><a href="x">link</a></p>'
          '<p>second&nbsp;line &lt;&amp;&gt; \u00e4\u20ac\U0001F600</p><table><tr><td>cell</td></tr></table>'
          '<ul><li>item</li></ul><style>p{color:#0000ff}</style><p style="color:#0000ff">^9</p></body></html>')
put("clipboard_paste", "own-copy.html", b"\x01" + OWN.encode())
put("clipboard_paste", "office.html", b"\x07" + OFFICE.encode())
put("clipboard_paste", "plain.txt", b"\x06" + "line one\r\nline\ttwo\u2028three\rfour\n\u00e4\u20ac".encode())
