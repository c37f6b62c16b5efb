"""Independent reader of simplified-invoice QR payloads.

Reads one Base64 payload per line on stdin and prints, per payload, a JSON
object: "bytes" (the decoded length), "records" (a list of [tag, length,
value as UTF-8 text]) and "rest" (bytes left after the last whole record).
"""
import base64
import json
import sys


def read(payload):
    data = base64.b64decode(payload, validate=True)
    records = []
    at = 0
    while at + 2 <= len(data):
        tag = data[at]
        length = data[at + 1]
        value = data[at + 2:at + 2 + length]
        if len(value) < length:
            break
        records.append([tag, length, value.decode("utf-8")])
        at += 2 + length
    return {"bytes": len(data), "records": records, "rest": len(data) - at}


def main():
    out = [read(line.strip()) for line in sys.stdin if line.strip()]
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
