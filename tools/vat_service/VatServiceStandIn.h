#pragma once

#include "StubHttpServer.h"

#include <QString>

namespace vatservice {

// Local stand-in of the tax authority's VAT-status service (version 4) for the tests and the
// demo. It checks a request as the service would (a JSON array of {"cui": number, "data":
// "yyyy-mm-dd"}) and answers from a small register:
//   301047296  Transilvania Logistic SRL, VAT payer (name and address with Romanian letters)
//   303141876  Napoca Construct SRL, not a VAT payer
//   305120020  Feleacu Metal SRL, struck off the VAT register (was a payer)
//   307711104  Frigotehnica Somes SRL, VAT payer that applies split VAT (start date given)
//   309901237  Serban Turcan Trans SRL, name and address sent with mis-decoded letters
//   any other code: not found (an empty "found")
// and for these codes, as the service fails:
//   5005005005  an error status (503)
//   9009009009  an answer after 15 seconds, past the client's time-out
//   7007007007  Transilvania Logistic's answer sent one byte every 2 seconds: each byte comes
//               within the client's time-out, the whole answer only after half an hour
//   4004004004  an answer that is not JSON
//   4224224224  a found company whose answer lacks "statusSplitTVA"
//   1231231231  a name of 150 characters
class VatServiceStandIn {
public:
    // The path the service answers on.
    static QString path();
    StubHttpServer::Response answer(const StubHttpServer::Request& request) const;

    // Shortens the slow answer and the trickle's pace (tests).
    void setSlowAnswerMs(int ms) { m_slowMs = ms; }
    void setTrickleMs(int ms) { m_trickleMs = ms; }

private:
    int m_slowMs = 15000;
    int m_trickleMs = 2000;
};

// Serves the stand-in on a stub server.
void serve(StubHttpServer& server, const VatServiceStandIn& service);

} // namespace vatservice
