#!/usr/bin/env python3
"""Checks the bill of materials tavrix-pack --sbom wrote against the fields
the CycloneDX 1.5 schema requires and the values it restricts, and against
the files the setup program was made from: the setup program's own hash
and serial number, the toolkit's programs and the jars by their hashes,
the runtime's release facts, a jar's package URL. Prints what it read (one
line per part), then OK, or one line per fault.

usage: check_sbom.py SBOM SETUP_PROGRAM COPY EPOCH
  COPY: the folder holding demo/ (the package) and x86/ (the programs)"""
import datetime
import hashlib
import json
import re
import sys
import uuid

TYPES = {"application", "framework", "library", "container", "platform", "operating-system", "device",
         "device-driver", "firmware", "file", "machine-learning-model", "data"}
ALGS = {"MD5", "SHA-1", "SHA-256", "SHA-384", "SHA-512", "SHA3-256", "SHA3-384", "SHA3-512", "BLAKE2b-256",
        "BLAKE2b-384", "BLAKE2b-512", "BLAKE3"}


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def main():
    sbom_path, setup, copy, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    faults = []
    with open(sbom_path, encoding="utf-8") as f:
        bom = json.load(f)

    def need(condition, text):
        if not condition:
            faults.append(text)

    need(bom.get("bomFormat") == "CycloneDX", "bomFormat is not CycloneDX")
    need(bom.get("specVersion") in ("1.5", "1.6"), "specVersion: %r" % bom.get("specVersion"))
    need(isinstance(bom.get("version"), int) and bom["version"] >= 1, "version is no integer from 1")
    serial = bom.get("serialNumber", "")
    need(re.fullmatch(r"urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-[1-5][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}", serial),
         "serialNumber: %r" % serial)
    setup_hash = sha256(setup)
    if serial:
        need(uuid.UUID(serial[9:]).hex[:12] == setup_hash[:12], "serialNumber is not from the setup program's hash")

    metadata = bom.get("metadata", {})
    stamp = datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")
    need(metadata.get("timestamp") == stamp, "timestamp %r, not %r" % (metadata.get("timestamp"), stamp))
    tools = metadata.get("tools", {}).get("components", [])
    need(any(t.get("name") == "tavrix-pack" and t.get("type") in TYPES for t in tools), "no tool tavrix-pack")

    def check_component(component, where):
        need(component.get("type") in TYPES, where + ": type %r" % component.get("type"))
        need(isinstance(component.get("name"), str) and component["name"], where + ": no name")
        hashes = component.get("hashes", [])
        need(len(hashes) >= 1, where + ": no hashes")
        for h in hashes:
            need(h.get("alg") in ALGS, where + ": alg %r" % h.get("alg"))
            need(re.fullmatch(r"[a-fA-F0-9]{64}", h.get("content", "")), where + ": content %r" % h.get("content"))
        for p in component.get("properties", []):
            need(isinstance(p.get("name"), str), where + ": a property without a name")
        return {h.get("alg"): h.get("content") for h in hashes}

    subject = metadata.get("component", {})
    need(check_component(subject, "metadata.component").get("SHA-256") == setup_hash,
         "the setup program's hash is not its own")
    print("subject: %s %s" % (subject.get("name"), subject.get("version", "")))

    refs = set()
    by_path = {}
    for i, component in enumerate(bom.get("components", [])):
        where = "components[%d]" % i
        hashes = check_component(component, where)
        ref = component.get("bom-ref")
        need(ref not in refs, where + ": bom-ref %r twice" % ref)
        refs.add(ref)
        path = {p["name"]: p.get("value") for p in component.get("properties", [])}.get("tavrix:path", "")
        by_path[path] = (component, hashes.get("SHA-256"))

    for program in ("installer.exe", "cleanup.exe", "firstwindow.exe"):
        component, digest = by_path.get(program, ({}, None))
        need(digest == sha256(copy + "/x86/" + program), program + ": missing or another hash")
        need(component.get("version") == "1.0.0.1", program + ": version %r" % component.get("version"))
    component, digest = by_path.get("TestJvm.class", ({}, None))
    need(component.get("type") == "file" and digest == sha256(copy + "/demo/TestJvm.class"),
         "TestJvm.class: missing or another hash")
    for jar in ("install.jar", "lib\\demo-lib.jar"):
        component, digest = by_path.get(jar, ({}, None))
        need(component.get("type") == "library", jar + ": not a library")
        need(digest == sha256(copy + "/demo/" + jar.replace("\\", "/")), jar + ": missing or another hash")
        if "purl" in component:
            purl = component["purl"]
            need(purl == "pkg:maven/%s/%s@%s" % (component.get("group"), component.get("name"),
                                                 component.get("version")), jar + ": purl %r" % purl)
            print("jar: %s %s" % (jar, purl))
    need("purl" not in by_path.get("install.jar", ({}, None))[0], "install.jar carries no coordinates")
    runtime, digest = by_path.get("runtime-setup.exe", ({}, None))
    need(runtime.get("type") == "platform", "the runtime archive is missing or no platform")
    need(digest not in (None, setup_hash), "the runtime archive's hash")
    machine = {p["name"]: p.get("value") for p in runtime.get("properties", [])}.get("tavrix:machine")
    print("runtime: %s %s %s" % (runtime.get("supplier", {}).get("name"), runtime.get("version"), machine))

    for fault in faults:
        print(fault)
    if not faults:
        print("OK")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
