#!/usr/bin/env bash
# Checks every e-invoice in a folder against the official EN 16931 + CIUS-RO rules with ONE start of
# the Java runtime (the rule set and Saxon-HE of ../shared/efactura, see its README; one start costs
# about 5 s). Prints each failed rule with its file; exits 1 when any fatal rule fails.
#   validate_all.sh RULES_DIR INVOICES_DIR
set -euo pipefail
rules=${1:?usage: validate_all.sh RULES_DIR INVOICES_DIR}
invoices=${2:?usage: validate_all.sh RULES_DIR INVOICES_DIR}
if [ ! -r /usr/share/java/Saxon-HE.jar ] || ! command -v java >/dev/null; then
  apt-get install -y -qq libsaxonhe-java default-jre-headless >/dev/null
fi
reports=$(mktemp -d); trap 'rm -rf "$reports"' EXIT
java -cp /usr/share/java/Saxon-HE.jar net.sf.saxon.Transform -s:"$invoices" \
  -xsl:"$rules/EN16931-CIUS_RO-UBL-validation.xslt" -o:"$reports"
python3 - "$invoices" "$reports" <<'PY'
import os, sys, xml.etree.ElementTree as ET
svrl = "{http://purl.oclc.org/dsdl/svrl}"
invoices, reports = sys.argv[1], sys.argv[2]
fatal = checked = 0
for name in sorted(os.listdir(invoices)):
    report = os.path.join(reports, name)
    if not os.path.exists(report):
        print(f"fatal: {name}: no report"); fatal += 1; continue
    checked += 1
    for fa in ET.parse(report).getroot().iter(svrl + "failed-assert"):
        flag = fa.get("flag", "fatal")
        text = " ".join("".join(fa.find(svrl + "text").itertext()).split()) if fa.find(svrl + "text") is not None else ""
        print(f"{flag}: {name}: [{fa.get('id')}] {text}  (at {fa.get('location')})")
        fatal += flag == "fatal"
print(f"{checked} invoice(s) checked, {fatal} fatal rule(s) failed")
sys.exit(1 if fatal or not checked else 0)
PY
