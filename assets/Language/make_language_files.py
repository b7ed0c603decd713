#!/usr/bin/env python3
"""Writes the shipped language and help files from their readable sources.

language_texts.txt -> English.dat, Deutsch.dat, Dansk.dat
help_texts.txt     -> Eng_hlp.dat, Deu_hlp.dat, Dan_hlp.dat

Each source line is "number | English | Deutsch | Dansk"; '#' starts a comment
line. One source keeps the three languages aligned: a number exists in all of
them or in none. The files are written in the record form the program reads:
the number, a comma and the text in double quotes, Windows-1252, CR LF.

Run it from anywhere after editing a source:  python3 make_language_files.py
"""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent

LANGUAGE_FILES = ("English.dat", "Deutsch.dat", "Dansk.dat")
HELP_FILES = ("Eng_hlp.dat", "Deu_hlp.dat", "Dan_hlp.dat")
LAST_TEXT = 450
LAST_HELP = 2000
FORMAT_TAG = "xx15-0100"


class SourceError(Exception):
    pass


def unescape(text):
    # \n is a line break inside the text, \s a blank that would otherwise be
    # trimmed away at either end.
    return text.replace("\\n", "\r\n").replace("\\s", " ")


def read_source(path, last_index):
    entries = {}
    previous = -1
    for line_no, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        where = f"{path.name}:{line_no}"
        if len(fields) != 4:
            raise SourceError(f"{where}: expected a number and three texts")
        if not fields[0].isdigit():
            raise SourceError(f"{where}: '{fields[0]}' is not a number")
        number = int(fields[0])
        if number > last_index:
            raise SourceError(f"{where}: {number} is above {last_index}")
        if number <= previous:
            raise SourceError(f"{where}: {number} is out of ascending order")
        previous = number
        texts = tuple(unescape(f) for f in fields[1:])
        for text in texts:
            if not text.strip():
                raise SourceError(f"{where}: a language text is empty")
            if '"' in text:
                raise SourceError(f"{where}: a text holds a double quote")
            try:
                text.encode("cp1252")
            except UnicodeEncodeError as error:
                raise SourceError(f"{where}: not Windows-1252: {error}") from error
        entries[number] = texts
    return entries


def check_language_source(entries):
    if entries.get(330) != (FORMAT_TAG,) * 3:
        raise SourceError(f"record 330 must be {FORMAT_TAG} in every language")
    if 331 not in entries:
        raise SourceError("record 331 (the language's name) is missing")


def record_bytes(entries, language):
    out = bytearray()
    for number in sorted(entries):
        out += f'{number},"{entries[number][language]}"\r\n'.encode("cp1252")
    return bytes(out)


def write_files(entries, names):
    for language, name in enumerate(names):
        (HERE / name).write_bytes(record_bytes(entries, language))


def main():
    try:
        texts = read_source(HERE / "language_texts.txt", LAST_TEXT)
        check_language_source(texts)
        helps = read_source(HERE / "help_texts.txt", LAST_HELP)
    except SourceError as error:
        print(f"make_language_files: {error}", file=sys.stderr)
        return 1
    write_files(texts, LANGUAGE_FILES)
    write_files(helps, HELP_FILES)
    print(f"{len(texts)} language texts and {len(helps)} help texts written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
