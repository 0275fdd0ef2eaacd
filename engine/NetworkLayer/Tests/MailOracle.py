"""Reads the messages an SMTP sink stored (the folder of the first
argument) with Python's email package and prints them as JSON: for each,
the envelope, the raw and the decoded From, To and Subject headers (and
each of their encoded words decoded on its own), the
HTML text and the attachments (file name, size, SHA-256)."""
import email
import email.header
import email.policy
import hashlib
import json
import os
import re
import sys

folder = sys.argv[1]
messages = []
for name in sorted(n for n in os.listdir(folder) if n.endswith(".eml")):
    with open(os.path.join(folder, name), "rb") as f:
        message = email.message_from_binary_file(f, policy=email.policy.compat32)
    with open(os.path.join(folder, name[:-4] + ".json")) as f:
        envelope = json.load(f)
    entry = {"envelope": envelope, "attachments": []}
    for header in ("From", "To", "Subject"):
        raw = message.get(header, "")
        entry[header.lower() + "_raw"] = str(raw)
        entry[header.lower()] = str(email.header.make_header(email.header.decode_header(str(raw))))
        words = re.findall(r"=\?[^?]+\?[bBqQ]\?[^?]*\?=", str(raw))
        entry[header.lower() + "_words"] = [
            str(email.header.make_header(email.header.decode_header(w))) for w in words]
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_filename() is not None:
            payload = part.get_payload(decode=True)
            entry["attachments"].append(
                {"filename": part.get_filename(), "size": len(payload), "sha256": hashlib.sha256(payload).hexdigest()})
        elif part.get_content_type() == "text/html":
            entry["html"] = part.get_payload(decode=True).decode(part.get_content_charset() or "utf-8")
    messages.append(entry)
auth = []
if os.path.exists(os.path.join(folder, "auth.jsonl")):
    with open(os.path.join(folder, "auth.jsonl")) as f:
        auth = [json.loads(line) for line in f]
print(json.dumps({"messages": messages, "auth": auth}, sort_keys=True))
