#!/usr/bin/env python3
"""tools/manifest on manifests written here: the names and keys change, every
other byte stays; a missing key, a key with no place and a malformed manifest
each give one line, exit status 1 and leave the manifest as it was."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "manifest", "manifest")

MANIFEST = """<?xml version="1.0" encoding="utf-8"?>
<!-- kept as written: comments, order, spacing -->
<manifest xmlns:android="http://schemas.android.com/apk/res/android"
    package="com.example.placeholder"
    android:versionCode="7">
    <uses-permission android:name="android.permission.INTERNET" />
    <application android:icon="@mipmap/ic_launcher" android:label="Placeholder">
        <meta-data android:name="AD_APP_ID" android:value="none" />
        <meta-data android:value="0" android:name="STORE_KEY"/>
        <activity android:name="com.game.common.NimbusMainActivity" android:label="Placeholder" />
    </application>
</manifest>
"""


class ManifestTool(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.manifest = os.path.join(self.dir.name, "AndroidManifest.xml")
        self.keys = os.path.join(self.dir.name, "keys.txt")
        with open(self.manifest, "w", encoding="utf-8") as f:
            f.write(MANIFEST)

    def tearDown(self):
        self.dir.cleanup()

    def run_tool(self, keys, manifest_text=None):
        with open(self.keys, "w", encoding="utf-8") as f:
            f.write(keys)
        if manifest_text is not None:
            with open(self.manifest, "w", encoding="utf-8") as f:
                f.write(manifest_text)
        return subprocess.run([TOOL, self.keys, self.manifest], capture_output=True, text=True)

    def text(self):
        with open(self.manifest, encoding="utf-8") as f:
            return f.read()

    def test_rewrites_the_names_and_keys_and_keeps_everything_else(self):
        r = self.run_tool("# the build's keys\npackage = com.game.primordial\nlabel = 吞噬进化 & more\n"
                          "AD_APP_ID = ca-app-1234\nSTORE_KEY=\"q\"\n")
        self.assertEqual(r.returncode, 0, r.stderr)
        expected = (MANIFEST.replace('package="com.example.placeholder"', 'package="com.game.primordial"')
                    .replace('android:icon="@mipmap/ic_launcher" android:label="Placeholder"',
                             'android:icon="@mipmap/ic_launcher" android:label="吞噬进化 &amp; more"')
                    .replace('android:value="none"', 'android:value="ca-app-1234"')
                    .replace('android:value="0"', 'android:value="&quot;q&quot;"'))
        self.assertEqual(self.text(), expected)

    def test_the_android_template_takes_the_example_keys(self):
        android = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "android")
        with open(os.path.join(android, "app", "src", "main", "AndroidManifest.xml"), encoding="utf-8") as f:
            template = f.read()
        with open(os.path.join(android, "keys.example"), encoding="utf-8") as f:
            keys = f.read()
        r = self.run_tool(keys, template)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn('package="com.game.primordial"', self.text())
        self.assertNotIn("placeholder", self.text().lower().replace("com.game.placeholder", ""))

    def test_errors_name_the_fault_and_leave_the_manifest_alone(self):
        cases = [
            ("label = X\nAD_APP_ID = a\n", None, "the key package is missing"),
            ("package = p\nlabel = X\nNO_SUCH_KEY = 1\n", None, "NO_SUCH_KEY"),
            ("package = p\nlabel =\n", None, "label has no value"),
            ("package = p\nlabel = X\n", "<manifest><application android:label='x'></manifest>",
             "not a well-formed manifest"),
            ("package = p\nlabel = X\n", "<resources/>", "not an Android manifest"),
        ]
        for keys, manifest, message in cases:
            with self.subTest(message=message):
                before = manifest if manifest is not None else MANIFEST
                r = self.run_tool(keys, before)
                self.assertEqual(r.returncode, 1)
                self.assertIn(message, r.stderr)
                self.assertEqual(len(r.stderr.strip().splitlines()), 1, r.stderr)
                self.assertEqual(self.text(), before)


if __name__ == "__main__":
    unittest.main()
