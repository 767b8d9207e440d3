#pragma once

#include <QLabel>

namespace platform {

// The address of a page of the suite's online help: the help host (configuration,
// RUVAZUR_HELP_URL) + "/help_zelto/" + page.
QString helpUrl(const QString& page);

// A clickable caption that opens an address with the shell's "open" verb.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, const QString& address, QWidget* parent = nullptr);
    void open();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_address;
};

// The "help" label of a window.
LinkLabel* helpLabel(const QString& page, QWidget* parent, const QString& caption = "help");

} // namespace platform
