#!/usr/bin/env bash
# help-pages-test.sh WRITER APPLICATION_FOLDER HELP_SOURCES FOLDER: the help pages in the
# application folder read back with their sources' title and headings, the Quick Start as a PDF
# document, the Tutorial as a web page; the writer refuses a text it cannot write, and writes
# nothing then.
set -u
writer=$1
application=$2
sources=$3
folder=$4

fail() {
  echo "FAILED: $*"
  exit 1
}

rm -rf "$folder"
mkdir -p "$folder"

# headings SOURCE: the title and headings of a page's source, one a line.
headings() { sed -n 's/^##* //p' "$1"; }

pdftotext -layout "$application/docs/user_manual.pdf" "$folder/quick-start.txt" \
  || fail "the Quick Start does not read as a PDF document"
tr -s ' \n' '  ' <"$folder/quick-start.txt" >"$folder/quick-start.flat"
while read -r heading; do
  grep -qF "$heading" "$folder/quick-start.flat" || fail "the Quick Start lacks \"$heading\""
done < <(headings "$sources/quick-start.txt")

page=$application/tutorials/index.html
while read -r heading; do
  grep -qF ">$heading</h" "$page" || fail "the Tutorial lacks the heading \"$heading\""
done < <(headings "$sources/tutorial.txt")
python3 -c '
import html.parser, sys
class Check(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.open = []
    def handle_starttag(self, tag, attrs):
        if tag not in ("meta", "br"):
            self.open.append(tag)
    def handle_endtag(self, tag):
        if not self.open or self.open.pop() != tag:
            sys.exit("the tag </%s> closes nothing open" % tag)
check = Check()
check.feed(open(sys.argv[1], encoding="utf-8").read())
sys.exit("tags left open: %s" % check.open if check.open else 0)' "$page" || fail "the Tutorial is no well-formed page"

printf '# Title\n\nA caf\xc3\xa9\n' >"$folder/accented.txt"
"$writer" "$folder/accented.txt" "$folder/accented.pdf" 2>"$folder/refused.txt" && fail "a text beyond ASCII was written"
[ -e "$folder/accented.pdf" ] && fail "a refused text left a file"
grep -q "line 3" "$folder/refused.txt" || fail "the refusal does not name the line: $(cat "$folder/refused.txt")"
echo "the help pages read back with their headings"
