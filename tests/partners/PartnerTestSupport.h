#pragma once

#include "company/Windows.h"
#include "core/data/TdmZelto.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/startup/Startup.h"
#include "partners/TfrmPartener.h"
#include "partners/TfrmPartenerForma.h"
#include "partners/Windows.h"
#include "platform/ui/WindowRegistry.h"
#include "registry/Windows.h"
#include "support/CoreFixture.h"

#include <memory>

namespace test {

// The partner windows and every window they reach, registered as the program registers them.
inline void registerPartnerWindows() {
    company::registerWindows();
    partners::registerWindows();
    registry::registerWindows();
    core::registerExportWindow();
}

// A fresh database with the session of issuer ZELTO loaded, as at start-up.
inline std::unique_ptr<CoreFixture> zeltoSession() {
    auto fixture = std::make_unique<CoreFixture>();
    core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
    return fixture;
}

inline partners::TfrmPartener* partnerList() {
    return platform::windows().get<partners::TfrmPartener>("TfrmPartener");
}

inline partners::TfrmPartenerForma* partnerEditor() {
    return platform::windows().get<partners::TfrmPartenerForma>("TfrmPartenerForma");
}

// A text as an SQL literal.
inline QString sqlText(const QString& s) {
    return "'" + QString(s).replace("'", "''") + "'";
}

} // namespace test
