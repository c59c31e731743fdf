// The planner under a real X server (Xvfb) with a window manager (openbox):
// the mouse is moved by the X server itself (xdotool), so the drag goes
// through the whole path a user's hand takes.
#include "U_OrdemCompra.h"

#include "platform/db/session.h"
#include "platform/planner/dayplanner.h"
#include "platform/ui/modalresult.h"

#include "scriptedmessages.h"
#include "operatorsession.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

using namespace purchase_orders;
using platform::planner::DayPlanner;

namespace {

// Each test gets a fresh planner window on top of the session the base class sets up. A test drags
// a card with xdrag, then compares what the database holds (storedDay) with what the grid shows,
// since the two could disagree after a refused or failed drop.
class XvfbPlanner : public OperatorSessionTest<XvfbPlanner> {
public:
    static constexpr const char *DatabaseName = "planner_xvfb";

protected:
    void SetUp() override
    {
        // The base comes first because m_session is used on the next line.
        OperatorSessionTest::SetUp();
        m_today = m_session->scalar("SELECT current_date").toDate();
        m_planner = std::make_unique<TF_OrdemCompra>();
        // Smaller than the 1600x1000 screen that XServer opens, so the whole window can be reached
        // by the mouse.
        m_planner->resize(1400, 800);
        m_planner->show();
        // Until the window is exposed, its position on the screen is not settled and the global
        // coordinates xdrag computes could be wrong.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_planner.get(), 10000));
        m_planner->activateWindow();
        QTest::qWait(200);
    }
    void TearDown() override
    {
        // The form is destroyed before the base class tears down the session, the reverse of the
        // order in SetUp.
        m_planner.reset();
        OperatorSessionTest::TearDown();
    }

    DayPlanner &grid() { return m_planner->DBPlanner2(); }

    // Asks the database and not the grid, so it proves what was stored. The cast drops the time of
    // day, leaving whole days to compare.
    QDate storedDay(int ordem)
    {
        return m_session
            ->scalar("SELECT data_abate::date FROM xarvo_pec.ordem_compra_gado WHERE id_ordem_compra_gado = $1", {ordem})
            .toDate();
    }

    // Presses the left button on the order's card, drags it to the day and
    // lets go, all through the X server; then lets the planner handle it.
    void xdrag(int ordem, const QDate &day, const std::function<bool()> &done)
    {
        const int item = grid().findItem(ordem);
        // A failed assertion leaves xdrag but not the test that called it, so the callers check
        // the outcome of the drag themselves.
        ASSERT_GE(item, 0);
        const int de = grid().columnOf(grid().item(item).day);
        const int para = grid().columnOf(day);
        // Scrolls so that the earlier of the two columns has one column to its left, which brings
        // source and target into view together. Dragging from column 5 to 6 makes 4 the left
        // column; at column 0 the maximum keeps it from going negative.
        grid().setLeftColumn(std::max(0, std::min(de, para) - 1));
        // Lets the scroll take effect before pixel positions are read from the grid.
        QApplication::processEvents();
        const QPoint origem = grid().viewport()->mapToGlobal(grid().itemRect(item).center());
        // The target cell keeps the card's own row position, so the drag changes the day and
        // nothing else.
        const QPoint destino =
            grid().viewport()->mapToGlobal(grid().cellRect({day, grid().item(item).position}).center());
        auto arg = [](int v) { return QString::number(v); };
        // The short move of 15 pixels after the press takes the pointer past the distance at which
        // Qt begins a drag; the long move follows. This call blocks until xdotool ends, so the
        // planner handles the queued mouse events in the waiting loop below.
        const int rc = QProcess::execute(
            "xdotool", {"mousemove", "--sync", arg(origem.x()), arg(origem.y()), "sleep", "0.2", "mousedown", "1",
                        "sleep", "0.1", "mousemove", "--sync", arg(origem.x() + 15), arg(origem.y() + 15), "sleep",
                        "0.1", "mousemove", "--sync", arg(destino.x()), arg(destino.y()), "sleep", "0.2", "mouseup",
                        "1"});
        ASSERT_EQ(rc, 0);
        // Waits up to 200 × 50 ms = 10 s and stops as soon as the expected effect is seen. Running
        // out of time is not reported here; the caller's checks then fail.
        for (int i = 0; i < 200 && !done(); ++i)
            QTest::qWait(50);
    }

    uitest::ScriptedMessages m_messages;
    std::unique_ptr<TF_OrdemCompra> m_planner;
    QDate m_today;
};

TEST_F(XvfbPlanner, an_approved_or_cancelled_order_dragged_by_the_mouse_is_refused_and_nothing_is_stored)
{
    // On another platform plugin, such as offscreen, the window would not exist on the X server
    // and xdotool could not reach it.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // The list of messages shown grows through the whole test, so this counts those already
    // accounted for.
    size_t vistas = 0;
    for (const auto &[situacao, mensagem] :
         {std::pair{"AP", "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Aprovada!"},
          std::pair{"CA", "ATENÇÃO! Operação não permitida! Esta Ordem de Compra está Cancelada!"}}) {
        // The minimum makes the choice repeatable. With no matching row it is NULL, which becomes
        // 0 and is caught by the next assertion.
        const int ordem = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                            "WHERE id_linha_producao = 1 AND situacao = $1 "
                                            "AND data_abate::date BETWEEN current_date - 12 AND current_date + 12",
                                            {situacao}).toInt();
        ASSERT_GT(ordem, 0) << situacao;
        const QDate antes = storedDay(ordem);
        // The answer is queued before the drag because the message comes up while the drop is
        // being handled.
        m_messages.answer(platform::ui::mrOk);
        // A refusal changes nothing in the database, so the message itself is the sign that the
        // drop was handled.
        xdrag(ordem, antes.addDays(1), [&] { return m_messages.shown().size() > vistas; });
        ASSERT_EQ(m_messages.shown().size(), ++vistas) << situacao;
        EXPECT_EQ(m_messages.shown().back().text, QString::fromUtf8(mensagem));
        EXPECT_EQ(m_messages.shown().back().title, "Atenção");
        EXPECT_EQ(storedDay(ordem), antes);
        // The card must be back on its old day too, not just the stored row.
        EXPECT_EQ(grid().item(grid().findItem(ordem)).day, antes);
    }

    // The same hand moves a pending order: the refusals above are the rules, not a dead mouse.
    const int pendente = m_session->scalar("SELECT min(id_ordem_compra_gado) FROM xarvo_pec.ordem_compra_gado "
                                           "WHERE id_linha_producao = 1 AND situacao = 'PE' "
                                           "AND data_abate::date BETWEEN current_date + 2 AND current_date + 10").toInt();
    ASSERT_GT(pendente, 0);
    const QDate alvo = storedDay(pendente).addDays(1);
    // Here the stored day is the signal to stop waiting, since an accepted drop is expected to
    // show no message.
    xdrag(pendente, alvo, [&] { return storedDay(pendente) == alvo; });
    EXPECT_EQ(storedDay(pendente), alvo);
    EXPECT_EQ(grid().item(grid().findItem(pendente)).day, alvo);
    EXPECT_EQ(m_messages.shown().size(), vistas);
}

// An X server and a window manager of the test's own, ended with it.
struct XServer {
    // −1 means not started; the destructor relies on it to know what there is to end.
    pid_t xvfb = -1, wm = -1;

    // Starts Xvfb, learns the display number it chose through a pipe, and only then starts openbox
    // on that display. It also sets the environment that QApplication reads, so it must run before
    // the application is created.
    bool start()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        xvfb = fork();
        if (xvfb == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            // Xvfb picks a free display itself and writes its number to the given descriptor,
            // which stays open across exec.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
                   static_cast<char *>(nullptr));
            // Reached when exec fails. _exit leaves the child without running the parent's exit
            // handlers or flushing its copied buffers.
            _exit(127);
        }
        // Without this the parent would hold a write end itself, and the read below would not see
        // the end of the pipe if Xvfb died.
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = 0;
        // The number may arrive in pieces, so reading goes on up to the newline. One byte of the
        // buffer is left untouched, which keeps it zero-terminated.
        for (ssize_t r; n < static_cast<ssize_t>(sizeof buf - 1) && (r = read(fds[0], buf + n, sizeof buf - 1 - n)) > 0;) {
            n += r;
            if (buf[n - 1] == '\n')
                break;
        }
        close(fds[0]);
        if (n <= 0)
            return false;
        // The text "99" followed by a newline becomes ":99".
        const std::string display = ":" + std::string(buf, strcspn(buf, "\n"));
        // Set before the fork, so that openbox inherits the display.
        setenv("DISPLAY", display.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        wm = fork();
        if (wm == 0) {
            execlp("openbox", "openbox", static_cast<char *>(nullptr));
            _exit(127);
        }
        usleep(500 * 1000);  // the window manager takes the screen
        return true;
    }

    ~XServer()
    {
        // The window manager goes before the server it is connected to, and waiting for each
        // leaves no zombie behind.
        for (pid_t pid : {wm, xvfb}) {
            // The test matters beyond skipping what did not start: kill with −1 would signal every
            // process the user may signal.
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    // Declared outside the block below, so the application is destroyed while its X server is
    // still running. When start fails half way, the destructor still ends what was started.
    XServer x;
    if (!x.start()) {
        fprintf(stderr, "Xvfb could not be started\n");
        return 1;
    }
    int code = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
    }
    return code;
}
