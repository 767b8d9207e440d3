// libFuzzer target of the e-invoice system's answer readers: the upload answer, the state answer
// and the messages list (chosen at build time by EFACTURA_READER), plus the ZIP and error-file
// readers on the same bytes. Any bytes are read or refused with a message; nothing may crash,
// overrun or come back half-read. Run by hand through run_efactura.sh.
#include "efactura/transport/Answers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace efactura::transport;

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
#if EFACTURA_READER == 1
    const UploadAnswer a = parseUploadAnswer(body);
    check(a.ok() == (a.index > 0) && (!a.refused || !a.ok()));
#elif EFACTURA_READER == 2
    const StateAnswer a = parseStateAnswer(body);
    check(!a.ok() || a.state == Processing::Pending || a.state == Processing::Unreadable || a.downloadId > 0);
#else
    const MessageList a = parseMessageList(body);
    check(a.ok() || a.messages.isEmpty());
    for (const Message& m : a.messages)
        check(m.id > 0 && m.created.isValid() && !m.type.isEmpty());
#endif
    const Archive zip = readArchive(body);
    check(zip.ok() != zip.entries.isEmpty());
    for (const auto& entry : zip.entries)
        check(!entry.first.startsWith('/') && !entry.first.split('/').contains(".."));
    QString unreadable;
    (void)parseRuleErrors(body, &unreadable);
    (void)readReceivedInvoice(body);
    return 0;
}
