#!/usr/bin/env python3
"""Checks the three winget manifest files tavrix-pack wrote against the
fields the manifest schema (ManifestVersion 1.10.0) requires, and the
installer's hash against the setup program. Reads the YAML with python3's
yaml module, or, where that is missing, with a small strict reader of the
subset tavrix-pack writes. Prints OK, or one line per fault.

usage: check_winget.py FOLDER ID SETUP_PROGRAM ARCH RUN_AS"""
import hashlib
import json
import os
import re
import sys

RESPONSES = {"packageInUse", "packageInUseByApplication", "installInProgress", "fileInUse", "missingDependency",
             "diskFull", "insufficientMemory", "invalidParameter", "noNetwork", "contactSupport",
             "rebootRequiredToFinish", "rebootRequiredForInstall", "rebootInitiated", "cancelledByUser",
             "alreadyInstalled", "downgrade", "blockedByPolicy", "systemNotSupported", "custom"}


def scalar(text):
    text = text.strip()
    if text.startswith('"'):
        if not text.endswith('"') or len(text) < 2:
            raise ValueError("unclosed quote: " + text)
        return json.loads(text)  # the escapes tavrix-pack writes (\" and \\) read the same
    if re.fullmatch(r"-?[0-9]+", text):
        return int(text)
    if text == "" or text[0] in "'{[&*!|>%@`#":
        raise ValueError("not in the subset: " + text)
    return text


def strict_load(text):
    """Mappings of scalars, block lists of scalars or of mappings (two-blank indent)."""
    root, current_list, item = {}, None, None
    for number, line in enumerate(text.split("\n"), 1):
        if line.strip() == "" or line.lstrip().startswith("#"):
            continue
        if "\t" in line:
            raise ValueError("tab in line %d" % number)
        if line.startswith("- "):
            if current_list is None:
                raise ValueError("list item without a list in line %d" % number)
            rest = line[2:]
            if re.match(r"^[A-Za-z0-9]+:( |$)", rest):
                item = {}
                current_list.append(item)
                key, _, value = rest.partition(":")
                item[key] = scalar(value)
            else:
                current_list.append(scalar(rest))
                item = None
        elif line.startswith("  "):
            if item is None or not re.match(r"^  [A-Za-z0-9]+: ", line):
                raise ValueError("unexpected indent in line %d" % number)
            key, _, value = line[2:].partition(":")
            if key in item:
                raise ValueError("key twice in line %d" % number)
            item[key] = scalar(value)
        else:
            match = re.match(r"^([A-Za-z0-9]+):( (.*))?$", line)
            if not match:
                raise ValueError("not a key in line %d: %s" % (number, line))
            key = match.group(1)
            if key in root:
                raise ValueError("key twice in line %d" % number)
            if match.group(3) is None:
                current_list, item = [], None
                root[key] = current_list
            else:
                current_list, item = None, None
                root[key] = scalar(match.group(3))
    return root


def load(path):
    with open(path, "rb") as f:
        raw = f.read()
    text = raw.decode("utf-8")
    try:
        import yaml
        return yaml.safe_load(text)
    except ImportError:
        return strict_load(text)


def main():
    folder, ident, setup, arch, run_as = sys.argv[1:6]
    faults = []

    def need(doc, name, fields):
        for field in fields:
            if field not in doc or doc[field] in (None, "", []):
                faults.append("%s: %s missing" % (name, field))

    version = load(os.path.join(folder, ident + ".yaml"))
    locale = load(os.path.join(folder, ident + ".locale.en-US.yaml"))
    installer = load(os.path.join(folder, ident + ".installer.yaml"))
    need(version, "version", ["PackageIdentifier", "PackageVersion", "DefaultLocale", "ManifestType",
                              "ManifestVersion"])
    need(locale, "defaultLocale", ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher",
                                   "PackageName", "License", "ShortDescription", "ManifestType", "ManifestVersion"])
    need(installer, "installer", ["PackageIdentifier", "PackageVersion", "Installers", "ManifestType",
                                  "ManifestVersion"])
    for name, doc, kind in (("version", version, "version"), ("defaultLocale", locale, "defaultLocale"),
                            ("installer", installer, "installer")):
        if doc.get("ManifestType") != kind:
            faults.append("%s: ManifestType %r" % (name, doc.get("ManifestType")))
        numbers = [int(n) for n in str(doc.get("ManifestVersion", "0")).split(".")]
        if numbers < [1, 10, 0]:
            faults.append("%s: ManifestVersion %s" % (name, doc.get("ManifestVersion")))
        if doc.get("PackageIdentifier") != ident:
            faults.append("%s: PackageIdentifier %r" % (name, doc.get("PackageIdentifier")))
        if doc.get("PackageVersion") != version.get("PackageVersion"):
            faults.append("%s: PackageVersion differs" % name)
    if locale.get("PackageLocale") != version.get("DefaultLocale"):
        faults.append("the default locale's file is not the DefaultLocale")

    with open(setup, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest().upper()
    installers = installer.get("Installers") or []
    if len(installers) != 1:
        faults.append("installer: %d installers" % len(installers))
    for entry in installers:
        need(entry, "Installers[0]", ["Architecture", "InstallerUrl", "InstallerSha256"])
        if str(entry.get("InstallerSha256", "")).upper() != digest:
            faults.append("InstallerSha256 %s, the file's %s" % (entry.get("InstallerSha256"), digest))
        if entry.get("Architecture") != arch:
            faults.append("Architecture %r" % entry.get("Architecture"))
        kind = entry.get("InstallerType", installer.get("InstallerType"))
        if kind != "nullsoft":
            faults.append("InstallerType %r" % kind)
    scope = {"admin": "machine", "user": "user", "highest": None}[run_as]
    if installer.get("Scope") != scope:
        faults.append("Scope %r for --run-as %s" % (installer.get("Scope"), run_as))
    elevation = {"admin": "elevatesSelf", "user": None, "highest": None}[run_as]
    if installer.get("ElevationRequirement") != elevation:
        faults.append("ElevationRequirement %r" % installer.get("ElevationRequirement"))
    codes = {}
    for entry in installer.get("ExpectedReturnCodes") or []:
        code, response = entry.get("InstallerReturnCode"), entry.get("ReturnResponse")
        if not isinstance(code, int) or code == 0 or code in codes:
            faults.append("InstallerReturnCode %r" % code)
        if response not in RESPONSES or response == "custom":
            faults.append("ReturnResponse %r" % response)
        codes[code] = response
    success = installer.get("InstallerSuccessCodes") or []
    for code in success:
        if not isinstance(code, int) or code == 0 or code in codes or success.count(code) > 1:
            faults.append("InstallerSuccessCodes %r" % code)
    print("codes " + " ".join("%s=%s" % (c, codes[c]) for c in sorted(codes)) + " ")
    print("success" + "".join(" %d" % c for c in success) + " ")
    print("\n".join(faults) if faults else "OK")


main()
