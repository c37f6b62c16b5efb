#!/usr/bin/python3
"""Reads a cross-built program back with pefile and checks what Windows will
see of it: a 64-bit GUI program that needs the system's DLLs only, with the
product's manifest, icon group and version block.

    read_probe.py <program.exe>

Prints each check; exit code 1 when any fails, naming it.
"""
import sys
import xml.etree.ElementTree as ET

import pefile

# DLLs every Windows 10 has; the C and C++ runtimes and winpthread are
# linked in, so none of mingw's own may be imported.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "dwmapi.dll", "shcore.dll", "msvcrt.dll",
}

VERSION_STRINGS = {
    "FileDescription": "Zarvo Desk",
    "ProductName": "Zarvo Desk",
    "InternalName": "zarvo_desk",
    "OriginalFilename": "zarvo_desk.exe",
    "FileVersion": "1.2.6+9",
    "ProductVersion": "1.2.6+9",
    "CompanyName": "Zarvo",
}
FIXED_VERSION = (1, 2, 6, 9)
WINDOWS_10_ID = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"

ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPAT = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"


def resources(pe, type_id):
    """{resource id: [data bytes of each language]} of one resource type."""
    found = {}
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    for kind in root.entries if root else []:
        if kind.id != type_id:
            continue
        for entry in kind.directory.entries:
            for lang in entry.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                found.setdefault(entry.id if entry.id is not None else str(entry.name), []).append(data)
    return found


def manifest_checks(pe):
    manifests = resources(pe, pefile.RESOURCE_TYPE["RT_MANIFEST"])
    text = (manifests.get(1) or [b""])[0]
    if not text:
        return [("a manifest (RT_MANIFEST 1)", False, "none")]
    root = ET.fromstring(text)
    level = root.find(f".//{{{ASM_V3}}}requestedExecutionLevel")
    awareness = root.find(f".//{{{SETTINGS_2016}}}dpiAwareness")
    os_ids = [e.get("Id", "").lower() for e in root.iter(f"{{{COMPAT}}}supportedOS")]
    return [
        ("a manifest (RT_MANIFEST 1)", True, f"{len(text)} bytes"),
        ("manifest: runs as the invoker", level is not None and level.get("level") == "asInvoker",
         None if level is None else level.get("level")),
        ("manifest: no UI access", level is not None and level.get("uiAccess") == "false",
         None if level is None else level.get("uiAccess")),
        ("manifest: per-monitor DPI awareness v2",
         awareness is not None and (awareness.text or "").strip() == "PerMonitorV2",
         None if awareness is None else awareness.text),
        ("manifest: Windows 10 and later", WINDOWS_10_ID in os_ids, os_ids),
    ]


def icon_checks(pe):
    groups = resources(pe, pefile.RESOURCE_TYPE["RT_GROUP_ICON"])
    icons = resources(pe, pefile.RESOURCE_TYPE["RT_ICON"])
    group = (groups.get(101) or [b""])[0]
    if len(group) < 6:
        return [("icon group 101", False, f"groups: {sorted(groups, key=str)}")]
    count = int.from_bytes(group[4:6], "little")
    # Each entry is 14 bytes; its last two name the RT_ICON it uses.
    ids = [int.from_bytes(group[6 + 14 * i + 12:6 + 14 * i + 14], "little") for i in range(count)]
    missing = [i for i in ids if i not in icons]
    return [
        ("icon group 101", count > 0, f"{count} images"),
        ("icon group 101: every image present", count > 0 and not missing, f"missing {missing}" if missing else ids),
    ]


def version_checks(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", []) or []:
        for block in info:
            for table in getattr(block, "StringTable", []) or []:
                lang = table.LangID.decode() if isinstance(table.LangID, bytes) else table.LangID
                for key, value in table.entries.items():
                    key = key.decode() if isinstance(key, bytes) else key
                    value = value.decode() if isinstance(value, bytes) else value
                    strings[(lang.upper(), key)] = value
    checks = []
    for key, wanted in VERSION_STRINGS.items():
        got = strings.get(("040904E4", key))
        checks.append((f"version 040904E4 {key} = {wanted!r}", got == wanted, got))
    fixed = getattr(pe, "VS_FIXEDFILEINFO", None)
    fixed = fixed[0] if isinstance(fixed, list) and fixed else fixed
    for name in ("FileVersion", "ProductVersion"):
        if fixed is None:
            checks.append((f"fixed {name} {FIXED_VERSION}", False, "no VS_FIXEDFILEINFO"))
            continue
        ms, ls = getattr(fixed, f"{name}MS"), getattr(fixed, f"{name}LS")
        got = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        checks.append((f"fixed {name} {FIXED_VERSION}", got == FIXED_VERSION, got))
    return checks


def checks_of(path):
    pe = pefile.PE(path)
    imports = sorted(e.dll.decode().lower() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []))
    foreign = [d for d in imports if d not in SYSTEM_DLLS and not d.startswith("api-ms-win-")]
    checks = [
        ("x86-64", pe.FILE_HEADER.Machine == pefile.MACHINE_TYPE["IMAGE_FILE_MACHINE_AMD64"],
         hex(pe.FILE_HEADER.Machine)),
        ("GUI subsystem", pe.OPTIONAL_HEADER.Subsystem == pefile.SUBSYSTEM_TYPE["IMAGE_SUBSYSTEM_WINDOWS_GUI"],
         pe.OPTIONAL_HEADER.Subsystem),
        ("system DLL imports only", bool(imports) and not foreign,
         f"not the system's: {foreign}" if foreign else imports),
    ]
    return checks + manifest_checks(pe) + icon_checks(pe) + version_checks(pe)


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    failed = []
    for name, ok, detail in checks_of(sys.argv[1]):
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {detail}")
        if not ok:
            failed.append(name)
    if failed:
        print(f"{sys.argv[1]}: {len(failed)} check(s) failed: {'; '.join(failed)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
