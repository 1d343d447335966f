#!/usr/bin/env python3
"""Checks keyed archives with Python's own plistlib, independently of the C++ decoder.

For each archive it checks the structure the phone's unarchiver relies on ($archiver,
$version, $top, $objects[0] == "$null", every UID in range, every class reference pointing at a
{$classname, $classes} description, NS.keys and NS.objects of equal length), then decodes the
$top entries with a small reader of its own and compares them with the expected JSON (types
kept apart: true, 1 and 1.0 differ).

  check_keyed_archive.py --writer PROGRAM --workdir DIR
      runs PROGRAM ARCHIVE JSON (our encoder) and checks what it wrote;
  check_keyed_archive.py --fixtures DIR
      checks every archive of DIR that has a .json beside it (the phone's own archives),
      which shows this checker reads what the phone writes; exits 77 (skipped) without DIR.
"""

import argparse
import base64
import json
import os
import plistlib
import subprocess
import sys

CONTAINERS = {
    "NSArray": "array", "NSMutableArray": "array",
    "NSSet": "array", "NSMutableSet": "array",
    "NSOrderedSet": "array", "NSMutableOrderedSet": "array",
    "NSDictionary": "dict", "NSMutableDictionary": "dict",
    "NSString": "string", "NSMutableString": "string",
    "NSData": "data", "NSMutableData": "data",
    "NSNull": "null",
}


class ArchiveError(Exception):
    pass


def require(condition, message):
    if not condition:
        raise ArchiveError(message)


def check_structure(archive):
    require(isinstance(archive, dict), "root is not a dictionary")
    require(archive.get("$archiver") == "NSKeyedArchiver", "$archiver is not NSKeyedArchiver")
    require(archive.get("$version") == 100000, "$version is not 100000")
    objects = archive.get("$objects")
    require(isinstance(objects, list) and objects, "$objects is missing")
    require(objects[0] == "$null", "$objects[0] is not $null")
    top = archive.get("$top")
    require(isinstance(top, dict) and top, "$top is missing")

    def check_uid(uid, where):
        require(isinstance(uid, plistlib.UID), f"{where} is not a UID")
        require(0 <= uid.data < len(objects), f"{where} refers to missing object {uid.data}")

    for key, uid in top.items():
        check_uid(uid, f"$top[{key}]")
    for index, obj in enumerate(objects):
        if not isinstance(obj, dict) or "$classname" in obj:
            if isinstance(obj, dict):
                require(isinstance(obj["$classname"], str), f"object {index}: $classname is not text")
                classes = obj.get("$classes")
                require(isinstance(classes, list) and classes and all(isinstance(c, str) for c in classes),
                        f"object {index}: $classes is not a list of names")
                require(classes[0] == obj["$classname"], f"object {index}: $classes does not start with $classname")
            continue
        check_uid(obj.get("$class"), f"object {index}: $class")
        description = objects[obj["$class"].data]
        require(isinstance(description, dict) and "$classname" in description,
                f"object {index}: $class is not a class description")
        for member in ("NS.keys", "NS.objects"):
            if member in obj:
                require(isinstance(obj[member], list), f"object {index}: {member} is not a list")
                for position, uid in enumerate(obj[member]):
                    check_uid(uid, f"object {index}: {member}[{position}]")
        if "NS.keys" in obj:
            require(len(obj["NS.keys"]) == len(obj.get("NS.objects", [])),
                    f"object {index}: NS.keys and NS.objects differ in length")


def decode(archive, uid, path=()):
    objects = archive["$objects"]
    index = uid.data
    if index == 0:
        return None
    require(index not in path, f"reference cycle through object {index}")
    obj = objects[index]
    if isinstance(obj, bytes):
        return {"$data": base64.b64encode(obj).decode("ascii")}
    if not isinstance(obj, dict):
        return obj  # str, bool, int, float
    name = objects[obj["$class"].data]["$classname"]
    kind = CONTAINERS.get(name)
    require(kind is not None, f"object {index} has the unsupported class {name}")
    inner = path + (index,)
    if kind == "array":
        return [decode(archive, member, inner) for member in obj["NS.objects"]]
    if kind == "dict":
        result = {}
        for key_uid, value_uid in zip(obj["NS.keys"], obj["NS.objects"]):
            key = decode(archive, key_uid, inner)
            require(isinstance(key, str), f"object {index} has a key that is not text")
            result[key] = decode(archive, value_uid, inner)
        return result
    if kind == "string":
        return obj["NS.string"]
    if kind == "data":
        return {"$data": base64.b64encode(obj["NS.data"]).decode("ascii")}
    return None


def same(a, b):
    """Equality that keeps booleans, integers and reals apart."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def with_uids(node):
    """XML archives write a UID as {"CF$UID": n}; plistlib leaves that a dictionary."""
    if isinstance(node, dict):
        if len(node) == 1 and isinstance(node.get("CF$UID"), int):
            return plistlib.UID(node["CF$UID"])
        return {key: with_uids(value) for key, value in node.items()}
    if isinstance(node, list):
        return [with_uids(item) for item in node]
    return node


def check_file(archive_path, json_path):
    with open(archive_path, "rb") as f:
        archive = with_uids(plistlib.load(f))
    check_structure(archive)
    with open(json_path) as f:
        expected = json.load(f)
    require(set(expected) == set(archive["$top"]), "the $top keys differ from the JSON's")
    for key, value in expected.items():
        decoded = decode(archive, archive["$top"][key])
        require(same(decoded, value), f"$top[{key}] decodes to {decoded!r}, expected {value!r}")
    return archive


def check_our_encoder(writer, workdir):
    os.makedirs(workdir, exist_ok=True)
    archive_path = os.path.join(workdir, "written.archive")
    json_path = os.path.join(workdir, "written.json")
    subprocess.run([writer, archive_path, json_path], check=True)
    with open(archive_path, "rb") as f:
        require(f.read(8) == b"bplist00", "the archive is not a binary property list")
    archive = check_file(archive_path, json_path)
    objects = archive["$objects"]
    root = objects[archive["$top"]["root"].data]
    require(objects[root["$class"].data]["$classname"] == "NSMutableDictionary",
            "the root dictionary is not an NSMutableDictionary")
    strings = [o for o in objects if isinstance(o, str)]
    require(len(strings) == len(set(strings)), "equal strings are stored more than once")
    numbers = [(type(o), o) for o in objects if type(o) in (bool, int, float)]
    require(len(numbers) == len(set(numbers)), "equal numbers are stored more than once")
    print(f"{archive_path}: {len(objects)} objects, structure and value as expected")


def check_fixtures(folder):
    if not os.path.isdir(folder):
        print(f"skipped: no fixtures at {folder}")
        return 77
    count = 0
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.exists(path + ".json"):
            check_file(path, path + ".json")
            count += 1
    require(count > 0, "no archive with a .json found")
    print(f"{count} fixture archives read as their .json says")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--writer", help="program that writes ARCHIVE and JSON")
    parser.add_argument("--workdir", default=".", help="folder for the written files")
    parser.add_argument("--fixtures", help="folder of archives with .json beside them")
    args = parser.parse_args()
    try:
        if args.fixtures:
            return check_fixtures(args.fixtures)
        if args.writer:
            check_our_encoder(args.writer, args.workdir)
            return 0
        parser.error("give --writer or --fixtures")
    except ArchiveError as error:
        print(f"FAILED: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
