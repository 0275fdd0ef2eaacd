"""The record of an annotated report, one fact per line, read by pikepdf.

  annotated_record_dump.py REPORT SOURCE [PASSWORD]

  version <v> | security <name or -> | restore <keys or -> | pagemode <m>
  length <n or -> and, with it, "cut <same|differs>" (the report cut there
  against SOURCE) and "cutcheck <qpdf --check status of the cut>"
  stamp <ok|bad|-> (MD5 without the 95 stamp bytes, then the length)
  history <pages> <box> | history -
  note <Rect> popup <Rect> | F=<flags> open=<Open> C=<colour> name=<Name> ap=<yes|no>
  contents <line>         each line of the note's text
  annots <subtypes of page 1>
"""
import hashlib
import io
import os
import subprocess
import sys
import tempfile

import pikepdf


def nums(array):
    return '[' + ' '.join('%g' % float(v) for v in array) + ']'


def main():
    report, source = sys.argv[1], sys.argv[2]
    password = sys.argv[3] if len(sys.argv) > 3 else ''
    data = open(report, 'rb').read()
    pdf = pikepdf.open(report, password=password)
    record = pdf.Root['/ZQRN:Palvenne'].get('/AnnotatedReport')
    print('version %g' % float(record.AnnotatedReportVersion))
    print('security %s' % record.get('/ReportSecurity', '-'))
    restore = record.get('/RestoreEditDocumentKeys')
    print('restore %s' % (' '.join(sorted(str(k) for k in restore.keys())) if restore is not None else '-'))
    print('pagemode %s' % pdf.Root.get('/PageMode'))
    length = record.get('/EditDocumentLength')
    if length is None:
        print('length -')
    else:
        n = int(length)
        print('length %s' % ('exact' if float(length) == n else 'inexact'))
        print('cut %s' % ('same' if data[:n] == open(source, 'rb').read() else 'differs'))
        with tempfile.TemporaryDirectory() as folder:
            cut = os.path.join(folder, 'cut.pdf')
            open(cut, 'wb').write(data[:n])
            args = ['qpdf', '--check'] + (['--password=' + password] if password else []) + [cut]
            print('cutcheck %d' % subprocess.run(args, capture_output=True).returncode)
    stamp = record.get('/AnnotatedReportStamp')
    if stamp is None:
        print('stamp -')
    else:
        values = [int(v) for v in stamp]
        text = ' '.join('%3d' % v for v in values).encode()
        at = data.rfind(text)
        good = at > 0 and list(hashlib.md5(data[:at] + data[at + 95:]).digest()) == values[:16] and \
            list(len(data).to_bytes(8, 'little')) == values[16:]
        print('stamp %s' % ('ok' if good else 'bad'))
    history = record.get('/VarnetWFHistory')
    if history is None:
        print('history -')
    else:
        archive = pikepdf.open(io.BytesIO(history.read_bytes()))
        print('history %d %s' % (len(archive.pages), nums(archive.pages[0].MediaBox)))
    annots = pdf.pages[0].get('/Annots', [])
    print('annots %s' % ' '.join(str(a.Subtype) for a in annots))
    for a in annots:
        if str(a.Subtype) != '/Text':
            continue
        popup = a.Popup
        print('note %s popup %s | F=%s open=%s C=%s name=%s ap=%s marks=%s,%s parent=%s' % (
            nums(a.Rect), nums(popup.Rect), a.get('/F'), a.get('/Open'), nums(a.C), a.get('/Name'),
            'yes' if a.get('/AP') is not None else 'no', a.get('/ZQRN:AnnotatedReport'),
            popup.get('/ZQRN:AnnotatedReport'), popup.Parent.objgen == a.objgen))
        for line in str(a.Contents).split('\n'):
            print('contents ' + line)


if __name__ == '__main__':
    main()
