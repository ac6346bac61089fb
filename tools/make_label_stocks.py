#!/usr/bin/env python3
"""Build the label stock catalog tables (label_papers.tsv, label_stocks.tsv).

The papers, the stock names and the geometry of the stocks our own label
printers use are carried below as data.  For every other stock the geometry
is read from the glabels template files (Debian package glabels-data),
matched by maker and part number, and converted to whole tenths of a
millimetre.  A stock without a matching template is listed as unavailable.

Usage: make_label_stocks.py [--templates DIR] [--out DIR]
Standard library only.
"""

import argparse
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET
from fractions import Fraction

# All lengths are whole tenths of a millimetre (254 to the inch).

# (name, paper code, width, height).  Continuous stock has the negative of its
# width as code and height -1 (roll) or 0 (fanfold).  Order matters: lookups by
# code take the first entry with that code.
PAPERS = [
    ("<User design>", 0, 2159, 2794),
    ("Letter 8 1/2 x 11 in", 1, 2159, 2794),
    ("A4 210 x 297 mm", 9, 2101, 2969),
    ("A5 148 x 210 mm", 11, 1481, 2101),
    ("Mini 4 1/4 x 5 in", 257, 1079, 1270),
    ("Legal 8 1/2 x 14 in", 5, 2159, 3556),
    ("Executive 7 1/4 x 10 1/2 in", 7, 1842, 2667),
    ("Envelope #9 - 3 7/8 x 8 7/8 in", 19, 986, 2255),
    ("Envelope #10 - 4 1/8 x 9 1/2 in", 20, 1049, 2413),
    ("Envelope #11 - 4 1/2 x 10 3/8 in", 21, 1143, 2635),
    ("Envelope #12 - 4 1/2 x 11 in", 22, 1143, 2794),
    ("Envelope #14 - 5 x 11 1/2 in", 23, 1270, 2921),
    ("Envelope DL - 110 x 220 mm", 27, 1100, 2200),
    ("Envelope C5 - 162 x 229 mm", 28, 1621, 2291),
    ("Envelope C3 - 324 x 458 mm", 29, 3240, 4580),
    ("Envelope C4 - 229 x 324 mm", 30, 2291, 3240),
    ("Envelope C6 - 114 x 162 mm", 31, 1140, 1621),
    ("Envelope C65 - 114 x 229 mm", 32, 1140, 2291),
    ("Envelope B4 -  250 x 353 mm", 33, 2499, 3530),  # two blanks, as stored
    ("Envelope B5 -  176 x 250 mm", 34, 1760, 2499),
    ("Envelope B6 -  176 x 125 mm", 35, 1250, 1760),
    ("Envelope Italy - 110 x 230 mm", 36, 1100, 2300),
    ("Envelope Monarch - 3 7/8 x 7 1/2 in", 37, 986, 1905),
    ('4 1/4" roll', -1079, 1079, -1),
    ('4 3/4" roll', -1206, 1206, -1),
    ('4 1/4" fanfold', -1079, 1079, 0),
    ('9 1/2" fanfold', -2413, 2413, 0),
    ('4 1/2" fanfold', -1143, 1143, 0),
    ('4 3/4" fanfold', -1206, 1206, 0),
    ('6" fanfold', -1524, 1524, 0),
    ('7" fanfold', -1778, 1778, 0),
    ('5" fanfold', -1270, 1270, 0),
    ('5 3/4" fanfold', -1460, 1460, 0),
    ('8.098" fanfold', -2057, 2057, 0),
    ('11.618" fanfold', -2921, 2921, 0),
    ('8.898" fanfold', -2260, 2260, 0),
    ('3.732" fanfold', -948, 948, 0),
    ('4.984" fanfold', -1266, 1266, 0),
    ('5.984" fanfold', -1520, 1520, 0),
    ('9.063" fanfold', -2302, 2302, 0),
    ("140 mm fanfold", -1400, 1400, 0),
    ("110 mm fanfold", -1100, 1100, 0),
    ("114 mm fanfold", -1140, 1140, 0),
    ("127 mm fanfold", -1270, 1270, 0),
    ("145 mm fanfold", -1450, 1450, 0),
    ("208 mm fanfold", -2080, 2080, 0),
    ("239 mm fanfold", -2390, 2390, 0),
]

# Geometry we carry ourselves, by form type: paper code, top margin, left
# margin, vertical pitch, horizontal pitch, label height, label width,
# across, down.  These win over any template.
BUILTIN_STOCKS = {
    0: (1, 148, 175, 635, 952, 593, 857, 2, 4),
    1: (257, 127, 206, 254, 667, 254, 667, 1, 4),
    14: (1, 127, 48, 254, 698, 254, 667, 3, 10),
    15: (1, 127, 40, 254, 1063, 254, 1016, 2, 10),
    16: (1, 212, 40, 339, 1063, 339, 1016, 2, 7),
    17: (1, 127, 40, 508, 1063, 508, 1016, 2, 5),
    18: (1, 127, 40, 847, 1063, 847, 1016, 2, 3),
    19: (1, 0, 0, 2794, 2159, 2794, 2159, 1, 1),
    20: (1, 127, 71, 127, 524, 127, 444, 4, 20),
    32: (1, 127, 71, 127, 524, 127, 444, 4, 20),
}

# Stock names, "number=description"; the index in this list is the form
# type.  "″" is the inch mark inside a name; doubled apostrophes are kept
# as stored.
STOCK_NAMES = [
    '(Custom)',
    '2160 Mini=Address',
    '2162 Mini=Address',
    '2163 Mini=Shipping',
    '2180 Mini=File Folder',
    '2181 Mini=File Folder',
    '2186 Mini=Diskette',
    '2660 Mini=Address',
    '2662 Mini=Address',
    '2663 Mini=Shipping',
    '5066=File Folder',
    '5095=Name Badge',
    '5096=Diskette',
    '5097=Diskette',
    '5160=Address',
    '5161=Address',
    '5162=Address',
    '5163=Shipping',
    '5164=Shipping',
    '5165=Full Sheet',
    '5167=Return Address',
    '5196=Diskette',
    '5197=Diskette',
    '5198=Audio Cassette',
    '5199-F=Video Face',
    '5199-S=Video Spine',
    '5260=Address',
    '5261=Address',
    '5262=Address',
    '5263=Shipping',
    '5264=Shipping',
    '5266=File Folder',
    '5267=Return Address',
    '5305=Tent Card',
    '5309=Tent Card',
    '5315=Note Card',
    '5361=Identification Card',
    '5362=Name Badge',
    '5364=Rotary Card',
    '5366=File Folder',
    '5371=Business Card',
    '5372=Business Card',
    '5376=Business Card',
    '5377=Business Card',
    '5383=Name Badge',
    '5384=Name Badge',
    '5385=Rotary Card',
    '5386=Rotary Card',
    '5388=Index Card',
    '5389=Post Card',
    '5395=Name Badge',
    '5660=Address',
    '5661=Address',
    '5662=Address',
    '5663=Address',
    '5664=Shipping',
    '5667=Return Address',
    '5766=File Folder',
    '5836 Divider=Mtg. Creator',
    '5836 Portfolio=Mtg. Creator',
    '5837 Divider=Mtg. Creator',
    '5837 Portfolio=Mtg. Creator',
    '5838 Divider=Mtg. Creator',
    '5838 Portfolio=Mtg. Creator',
    '5839 Portfolio=Mtg. Creator',
    '5840 Portfolio=Mtg. Creator',
    '5841 Portfolio=Mtg. Creator',
    '5843 Badge=Mtg. Creator',
    '5844 Tent card=Mtg. Creator',
    '5845 Address=Mtg. Creator',
    '5845 Note card=Mtg. Creator',
    '5848 Divider=Mtg. Creator',
    '5848 Portfolio=Mtg. Creator',
    '5849 Divider=Mtg. Creator',
    '5849 Portfolio=Mtg. Creator',
    '5855 Divider=Mtg. Creator',
    '5855 Portfolio=Mtg. Creator',
    '5866=File Folder',
    '5883=Name Badge',
    '5895=Name Badge',
    '5896=Diskette',
    '5897=Diskette',
    '5920=Address',
    '5922=Address',
    '5923=Shipping',
    '5927=Return Address',
    '5930=Address',
    '5932=Address',
    '5960=Address',
    '5961=Address',
    '5962=Address',
    '5963=Shipping',
    '5966=File Folder',
    '5970=Address',
    '5971=Address',
    '5972=Address',
    '5979=Address',
    '5980=Address',
    "6460=Remove''Em",
    "6464=Remove''Em",
    "6466=Remove''Em",
    '6490=Diskette',
    '8160=Address',
    '8161=Address',
    '8162=Address',
    '8163=Shipping',
    '8164=Shipping',
    '8165=Full Sheet',
    '8166=File Folder',
    '8167=Return Address',
    '8196=Diskette',
    '8366=File Folder',
    '8371=Business Card',
    '8372=Business Card',
    '8376=Business Card',
    '8377=Business Card',
    '8460=Address',
    '8462=Address',
    '8463=Shipping',
    '8660=Address',
    '8662=Address',
    '8663=Address',
    '8667=Return Address',
    '8920=Address',
    '8922=Address',
    '8923=Shipping',
    '8927=Return Address',
    '8930=Address',
    '8932=Address',
    '12-294=Laser Tag',
    '12-295=Laser Tag',
    '12-296=Laser Tag',
    '12-297=Laser Tag',
    'Hidden Tab 3=Tabs',
    'Hidden Tab 5=Tabs',
    'Hidden Tab 8=Tabs',
    'Hidden Tab 10=Tabs',
    'Index Maker 3=Tabs',
    'Index Maker 5=Tabs',
    'Index Maker 8=Tabs',
    "Protect ''n Tab 8=Tabs",
    'Ready Index 5=Tabs',
    'Ready Index 8=Tabs',
    'Ready Index 10=Tabs',
    'Ready Index 12=Tabs',
    'Ready Index 15=Tabs',
    'Ready Index Spine 1″=Tabs',
    'Ready Index Spine 1 1/2″=Tabs',
    'Ready Index Spine 2″=Tabs',
    'Ready Index Spine 3″=Tabs',
    'Self Adhesive Tab 1″=Tabs',
    'Self Adhesive Tab 1 1/2″=Tabs',
    'Self Adhesive Tab 2″=Tabs',
    'TitleFrames Spine 1″=Tabs',
    'TitleFrames Spine 1 1/2″=Tabs',
    'WorkSaver 5=Tabs',
    'WorkSaver 8=Tabs',
    'WorkSaver Inserts 1/3 Cut=Tabs',
    'WorkSaver Inserts 1/5 Cut=Tabs',
    'L2160 Mini=Address',
    'L2162 Mini=Address',
    'L2163 Mini=Parcel',
    'L2186 Mini=Diskette',
    'L7159=Address',
    'L7160=Address',
    'L7161=Address',
    'L7162=Address',
    'L7163=Address',
    'L7164=Address',
    'L7165=Parcel',
    'L7166=Parcel',
    'L7167=Shipping',
    'L7168=Shipping',
    'L7169=Parcel',
    'L7170=Eurofolio',
    'L7171=Lever Arch',
    'L7172=Ring Binder',
    'L7173=Shipping',
    'L7263=Address',
    'L7410-5M=IndexMaker Contents',
    'L7410-5M=IndexMaker Labels',
    'L7410-6M=IndexMaker Contents',
    'L7410-6M=IndexMaker Labels',
    'L7410-10M=IndexMaker Contents',
    'L7410-10M=IndexMaker Labels',
    'L7410-12M=IndexMaker Contents',
    'L7410-12M=IndexMaker Labels',
    'L7416-5M=IndexMaker Labels',
    'L7416-10M=IndexMaker Labels',
    'L7411-5R=ReadyIndex',
    'L7411-6R=ReadyIndex',
    'L7411-10R=ReadyIndex',
    'L7411-12R=ReadyIndex',
    'L7417-5R=ReadyIndex',
    'L7417-6R=ReadyIndex',
    'L7413=Business Card',
    'L7414=Business Card',
    'L7415=Business Card',
    'L7417=Business Card',
    'L7418=Name Badge',
    'L7419=Business Card',
    'L7421=Post Card',
    'L7551=Address',
    'L7552=Petite',
    'L7553=Petite',
    'L7560=Address',
    'L7562=Address',
    'L7563=Address',
    'L7565=Parcel',
    'L7651=Address',
    'L7655=Audio Cassette',
    'L7656=35mm Slide',
    'L7664=Diskette',
    'L7665=Data Cartridge',
    'L7666=Diskette',
    'L7667=Data Cartridge',
    'L7671=Video Face',
    'L7674=Video Spine',
    'L7680=Address',
    'L7690=Address',
    'L7701=Lever Arch',
    'L7702=Lever Arch',
    'J8159=Address',
    'J8160=Address',
    'J8161=Address',
    'J8162=Address',
    'J8163=Address',
    'J8164=Address',
    'J8165=Parcel',
    'J8166=Parcel',
    'J8167=Shipping',
    'J8168=Shipping',
    'J8169=Parcel',
    'J8171=Lever Arch',
    'J8360=Address',
    'J8362=Address',
    'J8363=Address',
    'J8365=Parcel',
    'J8367=Shipping',
    'J8368=Shipping',
    'J8560=Address',
    'J8562=Address',
    'J8563=Address',
    'J8565=Parcel',
    'J8651=Address',
    'J8655=Audio Cassette',
    'J8657=35mm Slide',
    'J8666=Diskette',
    'J8671=Video Face',
    'J8674=Video Spine',
    'J8766=Diskette',
    'L30063=Address',
    'L30065=Parcel',
    'L300DK=Diskette',
    'L300SL=35mm Slide',
    'L300VF=Video Face',
    'L300VS=Video Spine',
    'J40063=Address',
    'J40065=Parcel',
    'J400DK=Diskette',
    'J400SL=35mm Slide',
    'J400VF=Video Face',
    'J400VS=Video Spine',
    'ML-0100=Full Sheet',
    'ML-0600=Shipping',
    'ML-1000=Shipping',
    'ML-1400=Address',
    'ML-1425=Address',
    'ML-2000=Address',
    'ML-2025=Address',
    'ML-3000=Address',
    'ML-3025=Address',
    'ML-4000=Address',
    'ML-4001=Address',
    'ML-4002=Address',
    'ML-4003=Address',
    'ML-4004=Shipping',
    'ML-7000=Name Badge',
    'ML-7001=Name Badge',
    'ML-7002=Name Badge',
    'ML-7500=Diskette',
    'ML-7501=Diskette',
    'ML-7502=Diskette',
    'ML-7600=Diskette',
    'ML-7601=Diskette',
    'ML-7602=Diskette',
    'ML-7900=Audio Cassette',
    'ML-7950-Face=Video Face',
    'ML-7950-Spine=Video Spine',
    'ML-8000=Address',
    'ML-8025=Return Address',
    'ML-8101=Address',
    'ML-8201=Address',
    'ML-8301=Address',
    'ML-8550=Business Card',
    'ML-8575=Post Card',
    'ML-8576=Index Card',
    'ML-8590=Rotary Card',
    'ML-8591=Rotary Card',
    'ML-FF30=File Folder',
    'ML-FF31=File Folder',
    'ML-FF32=File Folder',
    'ML-FF35=File Folder',
    'HP 92996 L=Address',
    'HP 92996 M=Address',
    'HP 92996 N=Address',
    'HP 92996 P=Address',
    'Inmac 6070=Address',
    'Inmac 6098=Address',
    'Inmac 6099=Address',
    'RAJA ES-4=Shipping',
    'RAJA ES-16=Address',
    'RAJA ES-24=Address',
    'UNISTAT 38931=Address',
    'UNISTAT 38932=Address',
    'UNISTAT 38933=Address',
    'UNISTAT 38934=Address',
    'UNISTAT 38935=Address',
    'UNISTAT 38936=Address',
    'UNISTAT 38937=Address',
    'UNISTAT 38938=Address',
    'UNISTAT 38940=Address',
    '4010=Address',
    '4011=Address',
    '4013=Address',
    '4143=Address',
    '4144=Address',
    '4145=Address',
    '4146=Address',
    '4160=Name Badge',
    '4161=Shipping',
    '4162=Address',
    '4163=Address',
    '4166=Index Card',
    '4167=Post Card',
    '4168=Rotary Card',
    '4169=Rotary Card',
    '4240=Diskette',
    '4241=Diskette',
    '4249=Address',
    '4250=Address',
    '4251=Address',
    '4253=Address',
    '4254=Address',
    '4255=File Folder',
    '4256=File Folder',
    '4257=File Folder',
    '4258=File Folder',
    '4259=File Folder',
    '4266=File Folder',
    '4600=Address',
    '4601=Address',
    '4602=Address',
    '4603=Address',
    '4604=Address',
    '4605=Address',
    '4606=Diskette',
    '4607=Diskette',
    '4609=Price Marking',
    '4610=Address',
    '4611=Address',
    '4612=Shipping',
    'EAL 04=Address',
    'FAB 03=Name Badge',
    'OML 099=Diskette',
    'OML 101=Diskette',
    'OML 102=Address',
    'OML 103=Address',
    'OML 104=Address',
    'OML 105=Shipping',
    'OML 202=Address',
    'OML 203=Address',
    'EXPE 120.74=Shipping',
    'Tab1 85.108=Name Badge',
    'Tab1 89.23=Address',
    'Tab1 89.36=Address',
    'Tab1 102.36=Diskette',
    'Tab1 107.23=Address',
    'Tab1 107.36=Address',
    'Tab1 107.49=Address',
    'Tab1 125.74=Address',
    'Tab2 89.23=Address',
    'Tab2 89.36=Address',
    'Tab2 107.23=Address',
    'Tab2 107.36=Address',
    'Env #9=Envelope',
    'Env #10=Envelope',
    'Env #11=Envelope',
    'Env #12=Envelope',
    'Env #14=Envelope',
    'Env DL=Envelope',
    'Env C5=Envelope',
    'Env C3=Envelope',
    'Env C4=Envelope',
    'Env C6=Envelope',
    'Env C65=Envelope',
    'Env B4=Envelope',
    'Env B5=Envelope',
    'Env B6=Envelope',
    'Env Italy=Envelope',
    'Env Monarch=Envelope',
]

STOCK_FIELDS = ("paper_code", "top", "left", "v_pitch", "h_pitch",
                "height", "width", "across", "down")

# Where glabels-data puts its templates, newest layout first.
TEMPLATE_DIRS = (
    "/usr/share/glabels-qt/templates",
    "/usr/share/glabels/templates",
    "/usr/share/libglabels-3.0/templates",
)

# glabels paper ids that are in our paper list, by our paper code.
GLABELS_PAPER_CODES = {
    "US-Letter": 1, "A4": 9, "A5": 11, "US-Legal": 5, "US-Executive": 7,
    "number10": 20, "monarch": 37, "c5": 28, "c6": 31, "dl": 27,
}

# Stock number prefix -> maker, for stocks that do not come from Avery.
MAKER_PREFIXES = (
    ("ML-", "Maco"), ("HP ", "HP"), ("Inmac ", "Inmac"), ("RAJA ", "RAJA"),
    ("UNISTAT ", "Unistat"),
)
# Stocks whose maker the name does not tell.
UNKNOWN_MAKER_PREFIXES = ("EAL ", "FAB ", "OML ", "EXPE ", "Tab1 ", "Tab2 ")
# Avery product lines named by title, without a part number.
AVERY_PRODUCT_LINES = ("Hidden Tab", "Index Maker", "Protect ", "Ready Index",
                       "Self Adhesive Tab", "TitleFrames", "WorkSaver")
# Our short suffixes for video labels and the ones glabels spells out.
SUFFIX_ALIASES = (("-F", "-Face"), ("-S", "-Spine"))

TENTHS_PER_UNIT = {
    "in": Fraction(254), "mm": Fraction(10), "cm": Fraction(100),
    "pt": Fraction(254, 72), "pc": Fraction(254 * 12, 72), "": Fraction(254, 72),
}


def exact_tenths(text):
    """glabels length ("2.625in", "70mm", "5" = points; "2*..." doubles it,
    for a diameter) -> exact tenths of a millimetre, or None."""
    factor = 1
    text = (text or "").strip()
    if text.startswith("2*"):
        factor, text = 2, text[2:]
    m = re.fullmatch(r"([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)\s*([a-z]*)", text)
    if not m or m.group(2) not in TENTHS_PER_UNIT:
        return None
    return factor * Fraction(m.group(1)) * TENTHS_PER_UNIT[m.group(2)]


def round_tenths(value):
    """Nearest whole tenth, halves rounded up."""
    return int((value + Fraction(1, 2)) // 1)


def to_tenths(text):
    value = exact_tenths(text)
    return None if value is None else round_tenths(value)


def paper_index_by_code(code):
    for i, (_, c, _, _) in enumerate(PAPERS):
        if c == code:
            return i
    return -1


def paper_kind(index):
    """1 sheet, 2 continuous, 3 envelope."""
    name, code, _, _ = PAPERS[index]
    if code < 0:
        return 2
    return 3 if name.startswith("Envelope") else 1


def split_name(name):
    number, _, description = name.partition("=")
    return number, description


def maker_and_part(number):
    """(maker, part number, qualifier) of a stock number; maker None when the
    stock carries no part number we can look up."""
    if number == "(Custom)" or number.startswith("Env "):
        return None, "", ""
    for prefix, maker in MAKER_PREFIXES:
        if number.startswith(prefix):
            part = number if prefix.endswith("-") else number[len(prefix):]
            return maker, part, ""
    if number.startswith(UNKNOWN_MAKER_PREFIXES):
        return "unknown", number, ""
    if number.startswith(AVERY_PRODUCT_LINES):
        return "Avery", "", number
    part, _, qualifier = number.partition(" ")
    return "Avery", part, qualifier


# ---------------------------------------------------------------- templates

class TemplateIndex:
    def __init__(self, directory):
        self.directory = directory
        self.by_key = {}  # (brand, part) lower-cased -> (element, file name)
        self.files = sorted(glob.glob(os.path.join(directory, "*-templates.xml")))
        for path in self.files:
            root = ET.parse(path).getroot()
            for t in root.iter("Template"):
                key = (t.get("brand", "").lower(), t.get("part", "").lower())
                # Brand and part are unique in the shipped files; keep the first.
                self.by_key.setdefault(key, (t, os.path.basename(path)))

    def find(self, brand, part):
        return self.by_key.get((brand.lower(), part.lower()))

    def resolve(self, brand, part):
        """Follow equiv links.  Returns (template, file, chain) or None."""
        chain = []
        found = self.find(brand, part)
        while found is not None:
            t, fname = found
            chain.append("%s %s" % (t.get("brand"), t.get("part")))
            equiv = t.get("equiv")
            if not equiv:
                return t, fname, chain
            if len(chain) > 10:
                return None
            found = self.find(t.get("brand"), equiv)
        return None


def template_geometry(t):
    """Nine stock values and notes from one glabels template, or (None, why)."""
    notes = []
    size = t.get("size", "")
    code = GLABELS_PAPER_CODES.get(size)
    raw = ["size=" + size]
    if code is None and size == "Other":
        pw, ph = to_tenths(t.get("width")), to_tenths(t.get("height"))
        raw.append("paper=%sx%s" % (t.get("width"), t.get("height")))
        for _, c, w, h in PAPERS:
            if c > 0 and (w, h) == (pw, ph):
                code = c
                break
    if code is None:
        return None, "paper %s is not in the paper list" % size, raw
    labels = [c for c in t if c.tag.startswith("Label-")]
    if not labels:
        return None, "template has no label", raw
    if len(labels) > 1:
        return None, "template has %d label shapes" % len(labels), raw
    lab = labels[0]
    shape = lab.tag[len("Label-"):]
    if shape in ("rectangle", "ellipse"):
        w_text, h_text = lab.get("width"), lab.get("height")
    elif shape == "round":
        w_text = h_text = "2*" + lab.get("radius", "")
    elif shape == "cd":
        w_text = lab.get("width") or "2*" + lab.get("radius", "")
        h_text = lab.get("height") or "2*" + lab.get("radius", "")
    else:
        return None, "label shape %s" % shape, raw

    ties = []

    def length(label, text):
        value = exact_tenths(text)
        if value is None:
            return None
        if value.denominator == 2:
            ties.append(label)
        return round_tenths(value)

    width, height = length("width", w_text), length("height", h_text)
    raw.append("%s w=%s h=%s" % (shape, w_text, h_text))
    if shape != "rectangle":
        notes.append("%s label, bounding box used" % shape)
    layouts = list(lab.iter("Layout"))
    if len(layouts) != 1:
        return None, "label has %d layouts" % len(layouts), raw
    lay = layouts[0]
    raw.append("nx=%s ny=%s x0=%s y0=%s dx=%s dy=%s" % tuple(
        lay.get(k) for k in ("nx", "ny", "x0", "y0", "dx", "dy")))
    nx, ny = int(lay.get("nx", "1")), int(lay.get("ny", "1"))
    x0, y0 = length("x0", lay.get("x0", "0")), length("y0", lay.get("y0", "0"))
    dx = length("dx", lay.get("dx", "0"))
    dy = length("dy", lay.get("dy", "0"))
    # A single column or row has no pitch of its own; glabels writes 0 or
    # nothing there.  Step by the label size so counting columns still ends.
    if nx == 1 and not dx:
        dx = width
        notes.append("one column: h pitch = label width (template dx=%s)" % lay.get("dx"))
    if ny == 1 and not dy:
        dy = height
        notes.append("one row: v pitch = label height (template dy=%s)" % lay.get("dy"))
    values = (code, y0, x0, dy, dx, height, width, nx, ny)
    if None in values:
        return None, "unreadable length", raw
    if ties:
        notes.append("half tenth rounded up: " + ",".join(ties))
    return values, "; ".join(notes), raw


# Words of our descriptions and the words glabels uses for the same thing.
DESCRIPTION_WORDS = {
    "Address": ("address", "mailing"), "Return Address": ("return address",),
    "Shipping": ("shipping",), "Parcel": ("parcel",), "Diskette": ("diskette",),
    "File Folder": ("filing", "file folder"), "Business Card": ("business card",),
    "Name Badge": ("name badge",), "Index Card": ("index card",),
    "Post Card": ("post card", "postcard"), "Rotary Card": ("rotary",),
    "Tent Card": ("tent card",), "Video Face": ("face",), "Video Spine": ("spine",),
}


def description_differs(ours, theirs):
    words = DESCRIPTION_WORDS.get(ours)
    if words is None:
        return False
    return not any(w in theirs.lower() for w in words)


# ---------------------------------------------------------------- geometry

def page_geometry(values):
    """What a label page takes from a stock: paper size, gaps, right and bottom
    margins, and the derived counts and flags."""
    code, top, left, vp, hp, height, width, across, down = values
    pi = paper_index_by_code(code)
    pw, ph = (PAPERS[pi][2], PAPERS[pi][3]) if pi >= 0 else (0, 0)
    right = pw - hp * (across - 1) - left - width
    bottom = ph - vp * (down - 1) - top - height
    horizontal, vertical = hp - width, vp - height

    def count(start, pitch, size, limit):
        if pitch <= 0:
            return None
        n = 0
        while start + n * pitch + size <= limit:
            n += 1
        return n

    n_across = count(left, hp, width, pw - right)
    n_down = 1 if ph <= 0 else count(top, vp, height, ph - bottom)
    envelope = pi >= 0 and PAPERS[pi][0].startswith("Envelope")
    continuous = ph < 1
    if envelope:
        landscape = True
    elif n_across is None or n_down is None:
        landscape = None
    else:
        landscape = vp * n_down + top < hp * n_across + left
    return {
        "paper_index": pi, "paper_width": pw, "paper_height": ph,
        "gap_horizontal": horizontal, "gap_vertical": vertical,
        "right": right, "bottom": bottom,
        "calc_across": n_across, "calc_down": n_down,
        "continuous": continuous, "envelope": envelope, "landscape": landscape,
    }


# ---------------------------------------------------------------- output

def cell(v):
    if v is None:
        return ""
    if isinstance(v, bool):
        return "1" if v else "0"
    return str(v).replace("\t", " ")


def write_tsv(path, header, rows):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\t".join(header) + "\n")
        for r in rows:
            f.write("\t".join(cell(r.get(h)) for h in header) + "\n")


def find_template_dir(given):
    if given:
        return given
    for d in TEMPLATE_DIRS:
        if glob.glob(os.path.join(d, "*-templates.xml")):
            return d
    sys.exit("no glabels templates found; install glabels-data or pass --templates")


def build_stock(form_type, name, index):
    number, description = split_name(name)
    maker, part, qualifier = maker_and_part(number)
    row = {"form_type": form_type, "stock_name": name, "stock_number": number,
           "description": description, "maker": maker or "", "part": part}
    doubts = []
    values = None
    if form_type in BUILTIN_STOCKS:
        values = BUILTIN_STOCKS[form_type]
        row["source"] = "builtin"
    elif maker and part and index is not None:
        found, alias = None, None
        found = index.resolve(maker, part)
        if found is None:
            for short, long_ in SUFFIX_ALIASES:
                if part.endswith(short):
                    alias = part[: -len(short)] + long_
                    found = index.resolve(maker, alias)
                    break
        if found is not None:
            t, fname, chain = found
            values, note, raw = template_geometry(t)
            row["source"] = "glabels %s" % chain[0]
            row["source_file"] = fname
            row["source_chain"] = " -> ".join(chain)
            row["source_description"] = t.get("_description", "")
            row["source_raw"] = " | ".join(raw)
            differs = description_differs(description, t.get("_description", ""))
            if differs:
                doubts.append("template describes it as '%s'" % t.get("_description", ""))
            if alias:
                doubts.append("matched %s as %s" % (part, alias))
            if qualifier:
                doubts.append("name has qualifier '%s' the template does not" % qualifier)
            if values is None:
                doubts.append("template not usable: %s" % note)
                row["source"] = "none"
            elif note:
                doubts.append(note)
        else:
            row["source"] = "none"
    else:
        row["source"] = "none"
    row["available"] = values is not None
    if values is not None:
        row.update(dict(zip(STOCK_FIELDS, values)))
        geo = page_geometry(values)
        pi = geo.pop("paper_index")
        row["paper_name"] = PAPERS[pi][0] if pi >= 0 else ""
        row.update(geo)
        if (geo["calc_across"], geo["calc_down"]) != (values[7], values[8]) \
                and geo["paper_height"] > 0:
            doubts.append("recounted across x down %s x %s" % (geo["calc_across"], geo["calc_down"]))
        if geo["gap_horizontal"] < 0 or geo["gap_vertical"] < 0:
            doubts.append("label larger than its pitch (gaps %d, %d)" % (geo["gap_horizontal"], geo["gap_vertical"]))
        if geo["right"] < 0 or geo["bottom"] < 0:
            doubts.append("labels run off the paper (right %d, bottom %d)" % (geo["right"], geo["bottom"]))
    row["doubt"] = "; ".join(doubts)
    return row


STOCK_HEADER = (
    "form_type", "stock_name", "stock_number", "description", "maker", "part",
    "paper_code", "paper_name", "top", "left", "v_pitch", "h_pitch",
    "height", "width", "across", "down",
    "paper_width", "paper_height", "gap_horizontal", "gap_vertical",
    "right", "bottom", "calc_across", "calc_down",
    "continuous", "envelope", "landscape",
    "available", "source", "source_file", "source_chain",
    "source_description", "source_raw", "doubt",
)
PAPER_HEADER = ("index", "name", "paper_code", "width", "height", "kind",
                "continuous", "roll", "envelope", "first_with_code")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--templates", help="folder of glabels *-templates.xml files")
    ap.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    args = ap.parse_args()

    assert len(PAPERS) == 47 and len(STOCK_NAMES) == 401
    index = TemplateIndex(find_template_dir(args.templates))

    papers = []
    for i, (name, code, w, h) in enumerate(PAPERS):
        papers.append({"index": i, "name": name, "paper_code": code, "width": w,
                       "height": h, "kind": paper_kind(i), "continuous": h < 1,
                       "roll": h == -1, "envelope": name.startswith("Envelope"),
                       "first_with_code": paper_index_by_code(code) == i})
    write_tsv(os.path.join(args.out, "label_papers.tsv"), PAPER_HEADER, papers)

    stocks = [build_stock(i, n, index) for i, n in enumerate(STOCK_NAMES)]
    write_tsv(os.path.join(args.out, "label_stocks.tsv"), STOCK_HEADER, stocks)

    available = sum(1 for s in stocks if s["available"])
    by_source = {}
    for s in stocks:
        k = s["source"].split(" ")[0]
        by_source[k] = by_source.get(k, 0) + 1
    print("templates: %s (%d files, %d templates)" % (index.directory, len(index.files), len(index.by_key)))
    print("papers: %d" % len(papers))
    print("stocks: %d, available %d, unavailable %d" % (len(stocks), available, len(stocks) - available))
    print("by source: %s" % ", ".join("%s %d" % kv for kv in sorted(by_source.items())))
    print("with doubts: %d" % sum(1 for s in stocks if s["doubt"]))


if __name__ == "__main__":
    main()
