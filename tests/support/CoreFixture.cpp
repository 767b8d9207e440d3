/*
 * Points a freshly reset session and the data module at the fixture's own database clone and
 * installs scripted UI services. Teardown destroys every registered window before closing the data
 * module.
 */
#include "CoreFixture.h"

#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/ui/WindowRegistry.h"

namespace test {

CoreFixture::CoreFixture(const QString& issuer) {
    ui = ScriptedUi::install();
    core::resetSession();
    core::Session& s = core::session();
    s.server = TestDatabase::host();
    s.database = db.name();
    s.issuer = issuer;
    s.port = TestDatabase::port();
    s.reportPassword = "kru";
    // This comes last because it reads the server, database and port already set on the session.
    core::dmZelto().configure(s.server, s.database, s.port);
}

CoreFixture::~CoreFixture() {
    platform::windows().destroyAll();
    core::dmZelto().closeAll();
}

} // namespace test
