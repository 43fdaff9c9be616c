#!/usr/bin/env python3
"""Views, controllers and painters take every colour from the theme's tokens: no colour
literal in a QML file, nor in the C++ of the pages, widgets, utilities and plugins.

    tst_colour_tokens.py src
"""

import pathlib
import re
import sys
import unittest

SOURCES = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path("src")
CPP_FOLDERS = ["pages", "widgets", "utils", "plugins"]
NAMED = r"white|black|red|green|blue|gray|grey|yellow|orange|purple|cyan|magenta|darkGray|lightGray"

# "transparent" is no colour, so it stays allowed.
QML_LITERAL = re.compile(r'"#[0-9A-Fa-f]{3,8}"|\bQt\.(rgba|rgb|hsla|hsva|hsl|hsv)\(|"(' + NAMED + r')"')
CPP_LITERAL = re.compile(r"QColor::fromRgba?\(|QColor\(\s*\d|\bqRgba?\(\s*\d|\bQt::(" + NAMED + r")\b|\bargb\(")


def offences(pattern, files):
    found = []
    for path in files:
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if pattern.search(line.split("//")[0]):
                found.append(f"{path}:{number}: {line.strip()}")
    return found


class ColourTokens(unittest.TestCase):
    def test_patterns(self):
        for line, pattern, literal in [
            ('color: "#FFE0E0E0"', QML_LITERAL, True),
            ('color: Qt.rgba(0, 0, 0, 0.54)', QML_LITERAL, True),
            ('color: "white"', QML_LITERAL, True),
            ('color: "transparent"', QML_LITERAL, False),
            ('name: "#tag" + text', QML_LITERAL, False),
            ('color: AppTheme.alpha(AppTheme.current.shadow, 8)', QML_LITERAL, False),
            ("QColor::fromRgba(0xFF4CAF50)", CPP_LITERAL, True),
            ("QColor(255, 255, 255, alpha)", CPP_LITERAL, True),
            ("p.setPen(Qt::white);", CPP_LITERAL, True),
            ("row[x] = qRgba(std::min(r, a), g, b, a);", CPP_LITERAL, False),
            ("return theme().critical;", CPP_LITERAL, False),
        ]:
            with self.subTest(line=line):
                self.assertEqual(bool(pattern.search(line)), literal)

    def test_views_use_tokens(self):
        found = offences(QML_LITERAL, sorted(SOURCES.rglob("*.qml")))
        self.assertEqual(found, [], "\n" + "\n".join(found))

    def test_controllers_and_painters_use_tokens(self):
        files = sorted(f for folder in CPP_FOLDERS for pattern in ("*.cpp", "*.h")
                       for f in (SOURCES / folder).rglob(pattern))
        self.assertTrue(files)
        found = offences(CPP_LITERAL, files)
        self.assertEqual(found, [], "\n" + "\n".join(found))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
