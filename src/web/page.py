#!/usr/bin/env python3
"""Writes the web page from its template: the icon and the font go in as data, the program's
script either by name (served with its .wasm beside it) or whole (one file), and each text the
template marks @N_("...")@ in every language of the message catalogue, one after another."""
import argparse
import base64
import html
import json
import pathlib
import re

# The languages in the order the page says a text in all of them; Czech is the catalogue's
# msgid itself.
LANGUAGES = ["cs", "sk", "en"]


def in_every_language(page, catalogue):
    def spans(match):
        msgid = match.group(1).replace('\\"', '"').replace("\\\\", "\\")
        if msgid not in catalogue:
            raise SystemExit(f"page.py: {msgid!r} is not in the message catalogue")
        texts = catalogue[msgid]
        out = []
        for language in LANGUAGES:
            text = msgid if language == "cs" else texts.get(language) or msgid
            out.append(f'<span lang="{language}">{html.escape(text, quote=False)}</span>')
        return " · ".join(out)

    return re.sub(r'@N_\("((?:[^"\\]|\\.)*)"\)@', spans, page)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True, type=pathlib.Path)
    parser.add_argument("--icon", required=True, type=pathlib.Path)
    parser.add_argument("--font", required=True, type=pathlib.Path)
    parser.add_argument("--script", required=True, type=pathlib.Path)
    parser.add_argument("--catalogue", required=True, type=pathlib.Path,
                        help="the message catalogue as scripts/catalogue.py writes it for pages")
    parser.add_argument("--inline", action="store_true", help="put the script into the page")
    parser.add_argument("--out", required=True, type=pathlib.Path)
    args = parser.parse_args()

    page = args.template.read_text(encoding="utf-8")
    page = in_every_language(page, json.loads(args.catalogue.read_text(encoding="utf-8")))
    page = page.replace("@ICON@", base64.b64encode(args.icon.read_bytes()).decode("ascii"))
    page = page.replace("@FONT@", base64.b64encode(args.font.read_bytes()).decode("ascii"))
    if args.inline:
        script = args.script.read_text(encoding="utf-8")
        # Inside a script element only "</script" would end it early.
        script = script.replace("</script", "<\\/script")
        tag = "<script>\n" + script + "\n</script>"
    else:
        tag = '<script src="' + args.script.name + '"></script>'
    page = page.replace("@SCRIPT@", tag)
    args.out.write_text(page, encoding="utf-8")


if __name__ == "__main__":
    main()
