#pragma once

#include "DisplayFormat.h"
#include "ReportModel.h"

#include <QStringList>

namespace report {

// A report project: named reports, one of them the default, kept in an XML file (.rav).
//
// <reportProject default="Deviz" decimalSeparator="," thousandSeparator="." dateFormat="dd.MM.yyyy">
//   <report name="Deviz" connection="RvDSCList_Devauto">       connection: for unqualified fields
//     <page size="A4|A5|custom" width="50" height="30" orientation="portrait|landscape"
//           margins="left,top,right,bottom"/>
//     <title height="40"> elements </title>
//     <pageHeader height="8" firstPage="false"> ... </pageHeader>
//     <pageFooter height="8"> ... </pageFooter>
//     <data connection="RvDSCMat">                 printed in document order, one after the other
//                                                  filter="expr": only the rows for which it holds
//       <header height="6" repeat="true"/>          column captions
//       <group by="echipa">                         nested groups are written one after the other
//         <groupHeader height="6" newPage="true" repeat="true" keepTogether="true"/>
//         <groupFooter height="6"/>
//       </group>
//       <detail height="5" keepTogether="true"/>
//       <data connection="X" masterFields="a;b" detailFields="a;b"> ... </data>   sub-detail
//       <footer height="6"/>
//     </data>
//     <summary height="30"/>
//   </report>
// </reportProject>
//
// Any band may carry visible="expression". Elements (x, y, w, h in mm within the band):
//   <text>static</text>  <field field="conn.name" format="0.00"/>  <expr format="...">sum(valoare)</expr>
//     with font="DejaVu Sans" size="9" bold italic align="left|center|right|justify"
//     valign="top|center|bottom" wrap canGrow border fill="#eeeeee"
//   <line x1 y1 x2 y2 width="0.3"/>   <box fill="#eeeeee" width="0.3"/>
//   <image src="logo.png"/> (relative to the project file) or <image>base64 data</image>
//   <barcode type="ean13|code128|auto" field="cod_bare" text="true"/> (an invalid EAN-13 is
//     drawn as Code 128; a box that may hold an EAN-13 is at least minimumEan13WidthMm() wide)
// A band grows with its can-grow texts (which wrap); elements reaching the band's bottom edge
// stretch with it. A text is never cut: what its box cannot hold is drawn smaller.
class Project {
public:
    static Project load(const QString& fileName);
    static Project fromXml(const QByteArray& xml, const QString& baseDir = {});

    QStringList reportNames() const;
    QString defaultReportName() const { return m_default; }
    bool hasReport(const QString& name) const;
    // An empty name means the default report; an unknown name throws ReportError.
    const Report& report(const QString& name = {}) const;
    Report& addReport(Report report);
    void setDefaultReport(const QString& name) { m_default = name; }
    const FormatSettings& formatSettings() const { return m_format; }
    void setFormatSettings(const FormatSettings& f) { m_format = f; }
    const QString& fileName() const { return m_fileName; }

private:
    std::vector<Report> m_reports;
    QString m_default;
    FormatSettings m_format;
    QString m_fileName;
};

} // namespace report
