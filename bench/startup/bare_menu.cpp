// Baseline for the start-up benchmark: a bare Qt program that opens one connection, runs
// the menu query, fills a tree in one window, shows it, prints the wall clock and ends.
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL");
    db.setHostName(a.value(1));
    db.setDatabaseName(a.value(2));
    db.setPort(a.value(5).toInt());
    db.setUserName("zelto");
    db.setPassword("vaprik");
    if (!db.open())
        return 1;
    QSqlQuery q(db);
    q.prepare(
        "select coalesce(bb.menuzelto_lang, b.menuzelto), c.menuzelto, d.menuzelto from emitent_menuzelto a "
        "join emitent em on em.emitent = a.emitent join menuzelto b on b.menuzelto = a.menuzelto and "
        "b.aplicatie = a.aplicatie and b.menuzelto_sup is null left join menuzelto c on c.menuzelto_sup = "
        "b.menuzelto and c.aplicatie = b.aplicatie left join menuzelto d on d.menuzelto_sup = c.menuzelto "
        "and "
        "d.aplicatie = c.aplicatie left join menuzelto_lang bb on bb.menuzelto = b.menuzelto and "
        "bb.aplicatie "
        "= b.aplicatie and bb.lang = em.lang where a.emitent = :e and a.aplicatie = 'Ruvazur Uvar' "
        "order by b.scv, c.scv, d.scv");
    q.bindValue(":e", a.value(3));
    q.exec();
    QTreeWidget tree;
    while (q.next())
        new QTreeWidgetItem(&tree, {q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    tree.show();
    QTimer::singleShot(0, &app, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("shown at %lld us\n",
                    (long long)std::chrono::duration_cast<std::chrono::microseconds>(now).count());
        std::fflush(stdout);
        QApplication::quit();
    });
    return app.exec();
}
