#!/usr/bin/env python3
"""The generator's check: the committed headers pass it; a header edited by hand, and
message data that does not hold together, are refused with a line that says where.

    tst_mavlink_codegen.py tools/mavlink_codegen.py tools/mavlink/ardupilotmega.json src/platform/mavlink
"""

import copy
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

CODEGEN, DATA, HEADERS = (pathlib.Path(argument) for argument in sys.argv[1:4])
GENERATED = ["mavlink_message_table.h", "mavlink_messages.h", "mavlink_enums.h"]


def check(data_path, headers):
    return subprocess.run([sys.executable, str(CODEGEN), "--check", str(data_path), str(headers)],
                          capture_output=True, text=True)


def message(data, name):
    return next(m for m in data["messages"] if m["name"] == name)


def enum(data, name):
    return next(e for e in data["enums"] if e["name"] == name)


def field(data, message_name, field_name):
    return next(f for f in message(data, message_name)["fields"] if f["name"] == field_name)


# Each row: what is wrong with the data, how to make it so, and the line that must say it.
FAULTS = [
    ("an enum value beyond the field that carries it",
     lambda d: enum(d, "MAV_STATE")["entries"][0].update(value=300),
     "HEARTBEAT.system_status: MAV_STATE_UNINIT = 300 does not fit uint8_t"),
    ("a field naming an enum the set lacks",
     lambda d: field(d, "HEARTBEAT", "type").update(enum="MAV_NO_SUCH_TYPE"),
     "HEARTBEAT.type: enum MAV_NO_SUCH_TYPE is not in the message set"),
    ("an entry name in two enums",
     lambda d: enum(d, "MAV_TYPE")["entries"].append({"name": "MAV_STATE_BOOT", "value": 99}),
     "entry MAV_STATE_BOOT is defined twice"),
    ("a value that is no whole number",
     lambda d: enum(d, "MAV_FRAME")["entries"][0].update(value=1.5),
     "MAV_FRAME_GLOBAL: value 1.5 is no whole number"),
    ("an enum named like a message",
     lambda d: d["enums"].append({"name": "HEARTBEAT", "bitmask": False, "entries": [{"name": "HB_X", "value": 1}]}),
     "enum HEARTBEAT has the name of a message's record"),
    ("an entry that is no identifier",
     lambda d: enum(d, "MAV_FRAME")["entries"][0].update(name="MAV FRAME"),
     "MAV_FRAME: 'MAV FRAME' is no identifier"),
    ("a CRC extra that the fields do not give",
     lambda d: message(d, "HEARTBEAT").update(crc_extra=51),
     "HEARTBEAT: CRC extra does not follow from the fields"),
    ("an offset that the wire order does not give",
     lambda d: field(d, "ATTITUDE", "roll").update(offset=6),
     "ATTITUDE.roll: offset 6, expected 4"),
]


class TestMavlinkCodegen(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.data = json.loads(DATA.read_text())

    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)

    def copy_headers(self):
        for name in GENERATED:
            shutil.copy(HEADERS / name, self.work / name)

    def test_committed_headers_are_what_the_data_gives(self):
        result = check(DATA, HEADERS)
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_a_header_edited_by_hand_is_refused(self):
        self.copy_headers()
        enums = self.work / "mavlink_enums.h"
        edited = enums.read_text().replace("MAV_CMD_DO_SET_MODE = 176,", "MAV_CMD_DO_SET_MODE = 177,")
        self.assertNotEqual(edited, enums.read_text())
        enums.write_text(edited)
        result = check(DATA, self.work)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("mavlink_enums.h", result.stderr)
        self.assertNotIn("mavlink_messages.h", result.stderr)

    def test_a_missing_header_is_refused(self):
        self.copy_headers()
        (self.work / "mavlink_messages.h").unlink()
        result = check(DATA, self.work)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("mavlink_messages.h", result.stderr)

    def test_data_that_does_not_hold_together_is_refused(self):
        self.copy_headers()
        for what, spoil, line in FAULTS:
            with self.subTest(what):
                data = copy.deepcopy(self.data)
                spoil(data)
                path = self.work / "data.json"
                path.write_text(json.dumps(data))
                result = check(path, self.work)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn(line, result.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
