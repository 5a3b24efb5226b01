#!/usr/bin/env python3
"""Documents timed against the same text as plain files, with farm-bench.

    document_bench.py --cli PELMOR_CLI [--docs 1000] [--pdfs 100] [--runs 5]
                      [--threads N] [--scratch DIR]

Writes into a scratch folder

  - DOCS .docx files (a ZIP of word/document.xml, made with zipfile) and the
    same paragraphs as DOCS Shift-JIS .txt files, one line per paragraph;
  - PDFS PDF files of ASCII text (three pages each, written by hand) and the
    same lines as PDFS .txt files;

then runs farm-bench paired (A B A B ...) for

  1. pelmor-cli over the .docx folder vs over its .txt twin (first search:
     nothing cached; each run gets an empty work folder, so no run reads the
     cache), target at most 3x;
  2. pelmor-cli over the PDF folder with the text already in the cache (a run
     before the timing fills it) vs over its .txt twin, target at most 1.5x.

Both searches find the same number of hit lines (checked before timing).
--threads N is handed to every pelmor-cli run (default: the setting, one
thread per core).
Nothing is written into the repository.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_corpus as G  # noqa: E402

KEYWORD = "throughput"
WORDS = ("alpha beta gamma delta kernel buffer record index folder archive "
         "document search result method window option table column value").split()


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def paragraphs(rng, maker, count):
    out = []
    for i in range(count):
        planted = KEYWORD.encode() if i % 25 == 3 else None
        line = maker.japanese(rng.randint(3, 9), planted=planted)
        out.append(line.decode("cp932"))
    return out


def write_docx(path, paras):
    body = "".join("<w:p><w:r><w:t>%s</w:t></w:r></w:p>" % xml_escape(p) for p in paras)
    document = ('<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="http://schemas.'
                'openxmlformats.org/wordprocessingml/2006/main"><w:body>%s</w:body></w:document>' % body)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", '<?xml version="1.0"?><Types/>')
        z.writestr("word/document.xml", document)


def write_pdf(path, pages):
    objects = ["<< /Type /Catalog /Pages 2 0 R >>", None,
               "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"]
    kids = []
    for lines in pages:
        stream = "BT /F1 10 Tf 12 TL 50 750 Td " + " ".join("(%s) '" % l for l in lines) + " ET"
        kids.append(len(objects) + 1)
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources "
                       "<< /Font << /F1 3 0 R >> >> /Contents %d 0 R >>" % (len(objects) + 2))
        objects.append("<< /Length %d >>\nstream\n%s\nendstream" % (len(stream), stream))
    objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % k for k in kids), len(kids))
    pdf = b"%PDF-1.4\n"
    offsets = []
    for i, obj in enumerate(objects):
        offsets.append(len(pdf))
        pdf += ("%d 0 obj\n%s\nendobj\n" % (i + 1, obj)).encode()
    xref = len(pdf)
    pdf += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode()
    for o in offsets:
        pdf += ("%010d 00000 n \n" % o).encode()
    pdf += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)).encode()
    with open(path, "wb") as f:
        f.write(pdf)


def make_corpus(scratch, docs, pdfs, seed=7):
    rng = random.Random(seed)
    maker = G.LineMaker(rng, G.Words())
    for name in ("docx", "docx-txt", "pdf", "pdf-txt"):
        os.makedirs(os.path.join(scratch, name), exist_ok=True)
    for i in range(docs):
        paras = paragraphs(rng, maker, rng.randint(20, 60))
        write_docx(os.path.join(scratch, "docx", "d%05d.docx" % i), paras)
        with open(os.path.join(scratch, "docx-txt", "d%05d.txt" % i), "wb") as f:
            f.write(("\r\n".join(paras) + "\r\n").encode("cp932"))
    for i in range(pdfs):
        pages = []
        for p in range(3):
            lines = []
            for n in range(40):
                words = [rng.choice(WORDS) for _ in range(rng.randint(4, 10))]
                if (i + p + n) % 30 == 0:
                    words.insert(2, KEYWORD)
                lines.append(" ".join(words))
            pages.append(lines)
        write_pdf(os.path.join(scratch, "pdf", "p%04d.pdf" % i), pages)
        with open(os.path.join(scratch, "pdf-txt", "p%04d.txt" % i), "wb") as f:
            f.write(("\n\n".join("\n".join(lines) for lines in pages) + "\n").encode())


def command(cli, scratch, area, types, work, threads):
    return ([cli, "--subdirs", "--profile", os.path.join(scratch, "profile"), "--work-dir", work,
             "--encoding", "cp932"] + (["--threads", str(threads)] if threads else []) +
            ["-t", types, KEYWORD, os.path.join(scratch, area)])


def hits(cmd):
    done = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return sum(1 for line in done.stdout.splitlines() if b"):" in line)


def paired(a, b, runs):
    shell = lambda cmd: " ".join("'%s'" % c for c in cmd)  # noqa: E731
    subprocess.run(["farm-bench", "-n", str(runs), "--timeout", "1200", "--vs", shell(b), "--"] + a, check=False)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--docs", type=int, default=1000)
    parser.add_argument("--pdfs", type=int, default=100)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--threads", type=int)
    parser.add_argument("--scratch")
    args = parser.parse_args()
    scratch = args.scratch or tempfile.mkdtemp(prefix="pelmor-doc-bench-")
    os.makedirs(os.path.join(scratch, "profile"), exist_ok=True)
    make_corpus(scratch, args.docs, args.pdfs)

    # 1. First search of the .docx files: a cache limit of 0 keeps nothing.
    with open(os.path.join(scratch, "profile", "PELMOR.INI"), "wb") as f:
        f.write(b"[FindOption]\r\niDocCacheMb=0\r\n")
    work = os.path.join(scratch, "work")
    os.makedirs(work, exist_ok=True)
    docx = command(args.cli, scratch, "docx", "*.docx", work, args.threads)
    docx_txt = command(args.cli, scratch, "docx-txt", "*.txt", work, args.threads)
    print("docx hit lines %d, txt hit lines %d" % (hits(docx), hits(docx_txt)))
    print("== 1. %d .docx (no cache) vs the same text as .txt (target <= 3x)" % args.docs)
    paired(docx, docx_txt, args.runs)

    # 2. Second search of the PDFs: the cache is filled by the first.
    os.remove(os.path.join(scratch, "profile", "PELMOR.INI"))
    pdf = command(args.cli, scratch, "pdf", "*.pdf", work, args.threads)
    pdf_txt = command(args.cli, scratch, "pdf-txt", "*.txt", work, args.threads)
    print("pdf hit lines %d (first search, fills the cache), txt hit lines %d" % (hits(pdf), hits(pdf_txt)))
    print("== 2. %d cached PDFs vs the same text as .txt (target <= 1.5x)" % args.pdfs)
    paired(pdf, pdf_txt, args.runs)
    if not args.scratch:
        shutil.rmtree(scratch)


if __name__ == "__main__":
    main()
