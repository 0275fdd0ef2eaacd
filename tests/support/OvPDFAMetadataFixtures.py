#!/usr/bin/python3
# Writes PDF/A-1b and PDF/A-2b files into the folder named on the command
# line that differ from the conforming TrueType page only in the properties
# of their XMP metadata, to show which properties each part accepts:
#   <case>-1b.pdf, <case>-2b.pdf for every case of CASES below.
# The last line printed names the files written.
import os
import sys

import pikepdf

import OvPDFAFixtures as fixtures

EXTENSION = '''<rdf:Description rdf:about="" xmlns:pdfaExtension="http://www.aiim.org/pdfa/ns/extension/"
  xmlns:pdfaSchema="http://www.aiim.org/pdfa/ns/schema#" xmlns:pdfaProperty="http://www.aiim.org/pdfa/ns/property#"
  xmlns:pdfaType="http://www.aiim.org/pdfa/ns/type#" xmlns:pdfaField="http://www.aiim.org/pdfa/ns/field#">
<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType="Resource">
<pdfaSchema:schema>Fixture schema</pdfaSchema:schema>
<pdfaSchema:namespaceURI>http://example.com/ns/fixture/</pdfaSchema:namespaceURI>
<pdfaSchema:prefix>fx</pdfaSchema:prefix>
<pdfaSchema:property><rdf:Seq>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>count</pdfaProperty:name>
<pdfaProperty:valueType>Integer</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category>
<pdfaProperty:description>How many</pdfaProperty:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>tags</pdfaProperty:name>
<pdfaProperty:valueType>bag Text</pdfaProperty:valueType><pdfaProperty:category>external</pdfaProperty:category>
<pdfaProperty:description>Tags</pdfaProperty:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>level</pdfaProperty:name>
<pdfaProperty:valueType>Closed Choice of Integer</pdfaProperty:valueType>
<pdfaProperty:category>internal</pdfaProperty:category><pdfaProperty:description>A level</pdfaProperty:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaProperty:name>corner</pdfaProperty:name>
<pdfaProperty:valueType>Point</pdfaProperty:valueType><pdfaProperty:category>internal</pdfaProperty:category>
<pdfaProperty:description>A corner</pdfaProperty:description></rdf:li>
</rdf:Seq></pdfaSchema:property>
<pdfaSchema:valueType><rdf:Seq><rdf:li rdf:parseType="Resource">
<pdfaType:type>Point</pdfaType:type><pdfaType:namespaceURI>http://example.com/ns/fixture/point#</pdfaType:namespaceURI>
<pdfaType:prefix>fxp</pdfaType:prefix><pdfaType:description>A point</pdfaType:description>
<pdfaType:field><rdf:Seq>
<rdf:li rdf:parseType="Resource"><pdfaField:name>x</pdfaField:name><pdfaField:valueType>Real</pdfaField:valueType>
<pdfaField:description>Across</pdfaField:description></rdf:li>
<rdf:li rdf:parseType="Resource"><pdfaField:name>y</pdfaField:name><pdfaField:valueType>Real</pdfaField:valueType>
<pdfaField:description>Up</pdfaField:description></rdf:li>
</rdf:Seq></pdfaType:field></rdf:li></rdf:Seq></pdfaSchema:valueType>
</rdf:li></rdf:Bag></pdfaExtension:schemas>
</rdf:Description>'''


def described(count='<fx:count>3</fx:count>', tags='<fx:tags><rdf:Bag><rdf:li>a</rdf:li></rdf:Bag></fx:tags>',
              corner='<fx:corner rdf:parseType="Resource"><fxp:x>1.5</fxp:x><fxp:y>2.0</fxp:y></fx:corner>',
              level='<fx:level>2</fx:level>'):
    return ('<rdf:Description rdf:about="" xmlns:fx="http://example.com/ns/fixture/" '
            'xmlns:fxp="http://example.com/ns/fixture/point#">' + count + tags + corner + level + '</rdf:Description>')


def dynamic_media(value):
    return ('<rdf:Description rdf:about="" xmlns:xmpDM="http://ns.adobe.com/xmp/1.0/DynamicMedia/">' + value +
            '</rdf:Description>')


# Each case: what it adds to the conforming packet.
CASES = {
    'plain': '',
    # A structure of the 2005 edition, written as text and as itself.
    'project-text': dynamic_media('<xmpDM:projectRef>a project</xmpDM:projectRef>'),
    'project': dynamic_media('<xmpDM:projectRef rdf:parseType="Resource"><xmpDM:type>movie</xmpDM:type>'
                             '<xmpDM:path>file:///project</xmpDM:path></xmpDM:projectRef>'),
    'rating-text': '<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/">'
                   '<xmp:Rating>high</xmp:Rating></rdf:Description>',
    # A property of the 2004 edition whose value is no date.
    'date-text': '<rdf:Description rdf:about="" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/">'
                 '<photoshop:DateCreated>last spring</photoshop:DateCreated></rdf:Description>',
    'undescribed': described(),
    'extension': EXTENSION + described(),
    'extension-count': EXTENSION + described(count='<fx:count>many</fx:count>'),
    'extension-tags': EXTENSION + described(tags='<fx:tags>a</fx:tags>'),
    'extension-corner': EXTENSION + described(corner='<fx:corner>top left</fx:corner>'),
    'extension-level': EXTENSION + described(level='<fx:level>high</fx:level>'),
    'corrigendum': '<rdf:Description rdf:about="" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/">'
                   '<pdfaid:corr>1</pdfaid:corr></rdf:Description>',
}


def main():
    folder = sys.argv[1]
    source = os.path.join(folder, 'metadata-source.pdf')
    fixtures.text_source(source)
    written = []
    for part in (1, 2):
        base = os.path.join(folder, f'metadata-base-{part}b.pdf')
        fixtures.make_pdfa(pikepdf.open(source), part, 'A page with metadata', base)
        for case, more in CASES.items():
            pdf = pikepdf.open(base)
            packet = pdf.Root.Metadata.read_bytes().decode('utf-8')
            pdf.Root.Metadata.write(packet.replace('</rdf:RDF>', more + '\n</rdf:RDF>').encode('utf-8'))
            name = os.path.join(folder, f'{case}-{part}b.pdf')
            pdf.save(name, object_stream_mode=pikepdf.ObjectStreamMode.disable, fix_metadata_version=False)
            written.append(name)
    print(' '.join(written))


if __name__ == '__main__':
    main()
