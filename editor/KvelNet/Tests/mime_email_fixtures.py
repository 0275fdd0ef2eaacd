"""Multipart messages made by Python's email package, as an independent
writer of MIME, with what each body part holds.

Prints JSON: a list of {"wire": hex of the message's bytes (CR LF line
ends), "parts": [{"fields": {lower-case name: value}, "texts": [hex of each
leaf text, in order]}]}.
"""
import json
from email import policy
from email.mime.application import MIMEApplication
from email.mime.message import MIMEMessage
from email.mime.multipart import MIMEMultipart
from email.mime.text import MIMEText


def leaf_texts(part):
    if part.is_multipart():
        out = []
        for sub in part.get_payload():
            out.extend(leaf_texts(sub))
        return out
    payload = part.get_payload()
    if isinstance(payload, list):  # message/rfc822
        out = []
        for sub in payload:
            out.extend(leaf_texts(sub))
        return out
    return [payload.encode("ascii")]


def describe(message):
    wire = message.as_bytes(policy=policy.default.clone(linesep="\r\n"))
    parts = []
    for part in message.get_payload():
        fields = {name.lower(): str(value) for name, value in part.items()}
        parts.append({"fields": fields, "texts": [t.hex() for t in leaf_texts(part)]})
    return {"wire": wire.hex(), "parts": parts}


def samples():
    plain = MIMEMultipart("mixed", boundary="simple-boundary")
    plain.preamble = "This is a multi-part message."
    plain.attach(MIMEText("alpha", "plain"))
    plain.attach(MIMEText("<b>beta</b>", "html"))
    yield plain

    generated = MIMEMultipart("related")
    generated.attach(MIMEText("one", "xml"))
    generated.attach(MIMEApplication(b"binary-ish", "octet-stream", _encoder=lambda p: None))
    generated.attach(MIMEText("three", "plain"))
    yield generated

    nested = MIMEMultipart("mixed", boundary="outer")
    inner = MIMEMultipart("alternative", boundary="inner")
    inner.attach(MIMEText("inner one", "plain"))
    inner.attach(MIMEText("inner two", "plain"))
    nested.attach(inner)
    embedded = MIMEText("embedded body", "plain")
    embedded["Subject"] = "carried"
    nested.attach(MIMEMessage(embedded))
    yield nested


print(json.dumps([describe(m) for m in samples()]))
