#!/usr/bin/env python3
"""The message catalogue: the texts the sources mark, and their translations in po/*.po.

Czech is the language of the sources: every text the program shows is written in Czech where
it is used, marked for the catalogue, and that Czech text is its msgid. The marks:

    Tr(language, "text", ...)          translated now (catalogue.h)
    AppendTr(out, language, "text", ...)
    N_("text")                         a text of a table, translated where it is shown
    @N_("text")@                       in the page's template (src/web/page.html)

A literal is one or more adjacent C++ string literals; a comment right above the mark that
begins with "Translators:" goes to the translators with it.

    catalogue.py build --root SRC --out DIR FILE...
        reads the marks of FILE... and po/*.po, and writes into DIR what the build compiles:
        catalogue_ids.h (the msgids, sorted: a mark is looked up in it while compiling),
        catalogue_texts.cpp (the translations, in the order of the msgids),
        catalogue_check.h (what the table test judges: entries of po/*.po that no mark uses,
        fuzzy ones, and how po/orbitrax.pot differs from the marks) and catalogue.json (for
        the page's template). A file is written only when its content changes.
    catalogue.py update --root SRC FILE...
        writes po/orbitrax.pot from the marks and brings every po/*.po in line with it: new
        texts come in untranslated (or fuzzy, with the translation of a text that was close),
        texts no mark uses any longer go. Translations and translators' notes are kept.
"""
import argparse
import difflib
import json
import pathlib
import re
import sys

KEYWORDS = {"Tr": 2, "AppendTr": 3, "N_": 1}
TEMPLATE = "orbitrax.pot"
HTML_MARK = re.compile(r'@N_\("((?:[^"\\]|\\.)*)"\)@')
# Placeholders: %1 to %9 (the arguments of Tr) and {...} (the key help's command names).
PLACEHOLDER = re.compile(r"%[1-9]|\{[a-z0-9 .-]+\}")
WIDTH = 79


class CatalogueError(Exception):
    pass


# --- Reading the marks ----------------------------------------------------------------------

SIMPLE_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "?": "?",
                  "a": "\a", "b": "\b", "f": "\f", "v": "\v", "0": "\0"}


def decode_literal(body, where):
    """The text of a C++ string literal's body (UTF-8 source, the escapes the code uses)."""
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in SIMPLE_ESCAPES and not (e == "0" and i + 2 < len(body) and body[i + 2].isdigit()):
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        elif e == "x":
            m = re.match(r"[0-9a-fA-F]+", body[i + 2:])
            value = int(m.group(0), 16)
            if value > 0x7F:
                raise CatalogueError(f"{where}: write the letter itself, not \\x{m.group(0)}")
            out.append(chr(value))
            i += 2 + len(m.group(0))
        else:
            raise CatalogueError(f"{where}: escape \\{e} in a marked text")
    return "".join(out)


def cpp_tokens(text, path):
    """Tokens of C++ source: ("str", text, line), ("id", name, line), ("p", char, line) and
    ("note", text, last line) for a block of // comments that begins with "Translators:"."""
    i = 0
    line = 1
    n = len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif c.isspace():
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            comment = text[i + 2:end].strip()
            if comment.startswith("Translators:"):
                # The note goes on over the // lines right below.
                note = [comment[len("Translators:"):].strip()]
                while True:
                    m = re.match(r"\n[ \t]*//([^\n]*)", text[end:])
                    if not m:
                        break
                    note.append(m.group(1).strip())
                    end += m.end()
                    line += 1
                yield ("note", " ".join(note), line)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise CatalogueError(f"{path}:{line}: unterminated comment")
            line += text.count("\n", i, end)
            i = end + 2
        elif c == '"':
            j = i + 1
            while text[j] != '"':
                if text[j] == "\\":
                    j += 1
                if text[j] == "\n":
                    raise CatalogueError(f"{path}:{line}: unterminated string")
                j += 1
            yield ("str", decode_literal(text[i + 1:j], f"{path}:{line}"), line)
            i = j + 1
        elif c == "'":
            # A character literal, or a digit separator (1'000).
            if i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while text[j] != "'":
                if text[j] == "\\":
                    j += 1
                j += 1
            i = j + 1
            yield ("p", "'", line)
        elif c.isalpha() or c == "_":
            j = i
            while j < n and (text[j].isalnum() or text[j] == "_"):
                j += 1
            word = text[i:j]
            if j < n and text[j] == '"' and word in ("u8", "u", "U", "L", "R", "u8R", "uR", "UR",
                                                      "LR"):
                raise CatalogueError(f"{path}:{line}: prefixed string literals are not read")
            if j < n and text[j] == "'" and word in ("u8", "u", "U", "L"):
                # A prefixed character literal: U'x'.
                k = j + 1
                while text[k] != "'":
                    if text[k] == "\\":
                        k += 1
                    k += 1
                yield ("p", "'", line)
                i = k + 1
                continue
            yield ("id", word, line)
            i = j
        else:
            yield ("p", c, line)
            i += 1


class Message:
    def __init__(self, msgid):
        self.msgid = msgid
        self.files = []
        self.notes = []


def argument_literal(tokens, k):
    """The text of the literal that is the whole argument starting at tokens[k], and the index
    after it; None when the argument is anything else."""
    parts = []
    while k < len(tokens) and tokens[k][0] == "str":
        parts.append(tokens[k][1])
        k += 1
    if not parts or k >= len(tokens) or tokens[k][1] not in (",", ")"):
        return None, k
    return "".join(parts), k


def marks_in_cpp(text, path):
    tokens = list(cpp_tokens(text, path))
    found = []
    note = None
    note_line = -10
    for k, (kind, value, line) in enumerate(tokens):
        if kind == "note":
            note, note_line = value, line
            continue
        if kind != "id" or value not in KEYWORDS:
            continue
        if k + 1 >= len(tokens) or tokens[k + 1][1] != "(":
            continue
        # Skip to the argument that holds the text.
        argument = KEYWORDS[value]
        depth = 0
        j = k + 2
        current = 1
        while j < len(tokens) and current < argument:
            t = tokens[j][1] if tokens[j][0] == "p" else None
            if t in ("(", "[", "{"):
                depth += 1
            elif t in (")", "]", "}"):
                if depth == 0:
                    break
                depth -= 1
            elif t == "," and depth == 0:
                current += 1
            j += 1
        if current != argument:
            continue
        msgid, _ = argument_literal(tokens, j)
        if msgid is None:
            continue
        if msgid == "":
            raise CatalogueError(f"{path}:{line}: an empty text is no message")
        found.append((msgid, note if line - note_line <= 2 else None))
    return found


def marks_in_html(text, path):
    return [(decode_literal(m.group(1), path), None) for m in HTML_MARK.finditer(text)]


def gather(root, files):
    """The marked texts in the order they first appear, with their files and notes."""
    messages = {}
    for name in files:
        path = pathlib.Path(name)
        relative = path.resolve().relative_to(root.resolve()).as_posix()
        text = path.read_text(encoding="utf-8")
        marks = marks_in_html(text, relative) if path.suffix == ".html" else marks_in_cpp(
            text, relative)
        for msgid, note in marks:
            m = messages.setdefault(msgid, Message(msgid))
            if relative not in m.files:
                m.files.append(relative)
            if note and note not in m.notes:
                m.notes.append(note)
    return list(messages.values())


# --- PO files -------------------------------------------------------------------------------

class Entry:
    def __init__(self):
        self.msgctxt = None
        self.msgid = None
        self.msgid_plural = None
        self.msgstr = ""
        self.translator_comments = []  # "# ..."
        self.notes = []                # "#. ..."
        self.files = []                # "#: ..."
        self.flags = []                # "#, ..."
        self.previous = []             # "#| ..."
        self.line = 0

    @property
    def fuzzy(self):
        return "fuzzy" in self.flags


def po_unquote(s, where):
    if len(s) < 2 or s[0] != '"' or s[-1] != '"':
        raise CatalogueError(f"{where}: a string must stand in double quotes")
    out = []
    i = 1
    while i < len(s) - 1:
        c = s[i]
        if c == "\\":
            e = s[i + 1]
            mapping = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "a": "\a",
                       "b": "\b", "f": "\f", "v": "\v"}
            if e not in mapping:
                raise CatalogueError(f"{where}: unknown escape \\{e}")
            out.append(mapping[e])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The entries of a PO file, the header first (msgid ""); obsolete ones (#~) left out."""
    entries = []
    entry = Entry()
    field = None
    started = False

    def finish():
        nonlocal entry, field, started
        if entry.msgid is not None:
            entries.append(entry)
        elif started and (entry.msgstr or entry.msgctxt):
            raise CatalogueError(f"{path}:{entry.line}: an entry without msgid")
        entry = Entry()
        field = None
        started = False

    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path}:{number}"
        line = raw.strip()
        if not line:
            finish()
            continue
        if line.startswith("#~"):
            continue
        if line.startswith("#"):
            if entry.msgid is not None and field is not None:
                finish()
            started = True
            entry.line = entry.line or number
            kind, rest = line[:2], line[2:].strip()
            if kind == "#.":
                entry.notes.append(rest)
            elif kind == "#:":
                entry.files.extend(rest.split())
            elif kind == "#,":
                entry.flags.extend(f.strip() for f in rest.split(",") if f.strip())
            elif kind == "#|":
                entry.previous.append(rest)
            else:
                entry.translator_comments.append(line[1:].strip())
            continue
        m = re.match(r"(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+(\".*\")$", line)
        if m:
            keyword, value = m.group(1), po_unquote(m.group(2), where)
            if keyword == "msgctxt" or (keyword == "msgid" and entry.msgid is not None):
                if entry.msgid is not None:
                    finish()
            started = True
            entry.line = entry.line or number
            if keyword.startswith("msgstr["):
                raise CatalogueError(f"{where}: the catalogue has no plural entries: each form "
                                     "is a text of its own")
            if keyword == "msgid_plural":
                raise CatalogueError(f"{where}: the catalogue has no plural entries")
            setattr(entry, keyword, value)
            field = keyword
            continue
        if line.startswith('"') and field is not None:
            setattr(entry, field, getattr(entry, field) + po_unquote(line, where))
            continue
        raise CatalogueError(f"{where}: cannot read this line")
    finish()
    for e in entries:
        if e.msgctxt is not None:
            raise CatalogueError(f"{path}:{e.line}: the catalogue has no contexts (msgctxt)")
    return entries


def po_quote(s):
    return '"' + (s.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
                  .replace("\r", "\\r").replace("\t", "\\t")) + '"'


def wrap_field(keyword, value):
    """A field as the gettext tools write it: on one line if it fits in 79 columns, else an
    empty first line and pieces that end after a space or a line break."""
    whole = f"{keyword} {po_quote(value)}"
    if len(whole) <= WIDTH and "\n" not in value[:-1]:
        return [whole]
    pieces = []
    for part in re.findall(r"[^\n]*\n|[^\n]+", value):
        current = ""
        for word in re.findall(r"[^ ]* ?|[^ ]+", part):
            if not word:
                continue
            if current and len(po_quote(current + word)) > WIDTH:
                pieces.append(current)
                current = ""
            current += word
        if current:
            pieces.append(current)
    return [f'{keyword} ""'] + [po_quote(p) for p in pieces]


def format_entry(e):
    lines = []
    lines.extend(("# " + c).rstrip() for c in e.translator_comments)
    lines.extend("#. " + n for n in e.notes)
    if e.files:
        lines.append("#: " + " ".join(e.files))
    if e.flags:
        lines.append("#, " + ", ".join(e.flags))
    lines.extend("#| " + p for p in e.previous)
    lines.extend(wrap_field("msgid", e.msgid))
    lines.extend(wrap_field("msgstr", e.msgstr))
    return "\n".join(lines) + "\n"


def write_if_changed(path, text):
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def flags_for(msgid):
    return ["qt-format"] if re.search(r"%[1-9]", msgid) else []


# --- The two commands -----------------------------------------------------------------------

def po_files(root):
    return sorted((root / "po").glob("*.po"))


def language_of(path):
    return path.stem


def cpp_string(s):
    out = ['"']
    for ch in s:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append(f"\\{ord(ch):03o}")
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def build(root, out, files, languages):
    messages = gather(root, files)
    ids = sorted((m.msgid for m in messages), key=lambda s: s.encode("utf-8"))
    if len(ids) >= 0xFFFF:
        raise CatalogueError("more texts than a TText can number")
    used = set(ids)
    by_language = {}
    unused = []
    fuzzy = []
    for language in languages:
        path = root / "po" / f"{language}.po"
        entries = read_po(path) if path.exists() else []
        texts = {}
        for e in entries:
            if e.msgid == "":
                continue
            if e.msgid not in used:
                unused.append((language, e.msgid))
            elif e.fuzzy:
                fuzzy.append((language, e.msgid))
            elif e.msgid in texts:
                raise CatalogueError(f"{path}:{e.line}: the text is there twice")
            else:
                texts[e.msgid] = e.msgstr
        by_language[language] = texts
    template_path = root / "po" / TEMPLATE
    template = {e.msgid for e in read_po(template_path) if e.msgid} if template_path.exists() \
        else set()
    stale = sorted(template ^ used)

    out.mkdir(parents=True, exist_ok=True)
    header = "// Written by scripts/catalogue.py from the texts the sources mark; do not edit.\n"
    ids_h = [header, "#pragma once\n\n#include <cstddef>\n#include <string_view>\n\n",
             "namespace catalogue_data {\n\n",
             "// Every msgid, the Czech text as the sources write it, sorted by its bytes.\n",
             "inline constexpr std::string_view Ids[] = {\n"]
    ids_h += [f"    {cpp_string(i)},\n" for i in ids]
    ids_h += ["};\ninline constexpr size_t Count = std::size(Ids);\n\n",
              "}  // namespace catalogue_data\n"]
    write_if_changed(out / "catalogue_ids.h", "".join(ids_h))

    texts_cpp = [header, '#include "catalogue_ids.h"\n\n', "namespace catalogue_data {\n\n",
                 "// The translations in the order of Ids; empty where there is none.\n",
                 f"extern const std::string_view Texts[{len(languages)}][Count];\n",
                 "// Constant, so that texts are there for other files' static initialisers.\n",
                 f"constinit const std::string_view Texts[{len(languages)}][Count] = {{\n"]
    for language in languages:
        texts_cpp.append(f"    {{  // {language}\n")
        texts = by_language[language]
        texts_cpp += [f"        {cpp_string(texts.get(i, ''))},\n" for i in ids]
        texts_cpp.append("    },\n")
    texts_cpp.append("};\n\n}  // namespace catalogue_data\n")
    write_if_changed(out / "catalogue_texts.cpp", "".join(texts_cpp))

    def pairs(name, items, what):
        lines = [f"// {what}\n",
                 f"inline constexpr TCatalogueEntry {name}[] = {{\n"]
        lines += [f"    {{{cpp_string(a)}, {cpp_string(b)}}},\n" for a, b in items]
        lines.append("    {\"\", \"\"},  // so that the table is never empty\n};\n\n")
        return lines

    check_h = [header, "#pragma once\n\n#include <string_view>\n\n",
               "namespace catalogue_data {\n\n",
               "struct TCatalogueEntry {\n    std::string_view Language;\n",
               "    std::string_view Msgid;\n};\n\n",
               "// The languages with a PO file, in the order of Texts.\n",
               "inline constexpr std::string_view Languages[] = {",
               ", ".join(cpp_string(lang) for lang in languages), "};\n\n"]
    check_h += pairs("Unused", unused, "Entries of po/*.po that no mark in the sources uses.")
    check_h += pairs("Fuzzy", fuzzy, "Entries marked fuzzy: not yet checked by a translator.")
    check_h += pairs("Stale", [(TEMPLATE, s) for s in stale],
                     "Texts that po/orbitrax.pot has and the sources do not, or the other way.")
    check_h += ["// Where each msgid is marked, in the order of Ids.\n",
                "inline constexpr std::string_view Files[] = {\n"]
    files_of = {m.msgid: " ".join(m.files) for m in messages}
    check_h += [f"    {cpp_string(files_of[i])},\n" for i in ids]
    check_h.append("};\n\n}  // namespace catalogue_data\n")
    write_if_changed(out / "catalogue_check.h", "".join(check_h))

    page = {i: {lang: by_language[lang].get(i, "") for lang in languages} for i in ids}
    write_if_changed(out / "catalogue.json", json.dumps(page, ensure_ascii=False, indent=1) + "\n")


TEMPLATE_HEADER = (
    "# The texts of Orbitrax: the template of its translations.\n"
    "# Written by scripts/catalogue.py from the sources (cmake --build --target catalogue-update);\n"
    "# the msgids are the Czech texts. Translators edit po/<language>.po, not this file.\n")


def header_entry(language):
    e = Entry()
    e.msgid = ""
    fields = [
        "Project-Id-Version: Orbitrax\n",
        "Report-Msgid-Bugs-To: orbitrax@example.org\n",
        f"Language: {language}\n" if language else "Language: \n",
        "MIME-Version: 1.0\n",
        "Content-Type: text/plain; charset=UTF-8\n",
        "Content-Transfer-Encoding: 8bit\n",
    ]
    e.msgstr = "".join(fields)
    return e


def update(root, files):
    messages = gather(root, files)
    po = root / "po"
    po.mkdir(exist_ok=True)

    def fresh(m):
        e = Entry()
        e.msgid = m.msgid
        e.notes = list(m.notes)
        e.files = list(m.files)
        e.flags = flags_for(m.msgid)
        return e

    template = [header_entry(None)] + [fresh(m) for m in messages]
    write_if_changed(po / TEMPLATE,
                     TEMPLATE_HEADER + "\n".join(format_entry(e) for e in template))

    for path in po_files(root):
        old = read_po(path)
        header = next((e for e in old if e.msgid == ""), header_entry(language_of(path)))
        known = {e.msgid: e for e in old if e.msgid}
        gone = {k: e for k, e in known.items() if k not in {m.msgid for m in messages}}
        entries = [header]
        for m in messages:
            e = fresh(m)
            before = known.get(m.msgid)
            if before is not None:
                e.msgstr = before.msgstr
                e.translator_comments = before.translator_comments
                e.flags = [f for f in e.flags] + [f for f in before.flags if f == "fuzzy"]
                e.previous = before.previous if before.fuzzy else []
            else:
                close = difflib.get_close_matches(m.msgid, list(gone), n=1, cutoff=0.8)
                if close and gone[close[0]].msgstr:
                    e.msgstr = gone[close[0]].msgstr
                    e.flags.append("fuzzy")
                    e.previous = ["msgid " + po_quote(close[0])]
            entries.append(e)
        write_if_changed(path, "\n".join(format_entry(e) for e in entries))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["build", "update"])
    parser.add_argument("--root", required=True, type=pathlib.Path)
    parser.add_argument("--out", type=pathlib.Path)
    parser.add_argument("--languages", default="sk,en",
                        help="the languages of the tables besides Czech, in TLanguage's order")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    try:
        if args.command == "build":
            if args.out is None:
                parser.error("build needs --out")
            build(args.root, args.out, args.files, args.languages.split(","))
        else:
            update(args.root, args.files)
    except CatalogueError as e:
        print(f"catalogue: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
