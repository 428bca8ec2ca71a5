/*
 * Runs small programs through TApplication::Execute and judges them by the exit code and by what
 * they left in globals while they ran. The forms are probes that throw while being built, throw
 * from a click, or look at their own global pointer in OnCreate. WatchWindows, called inside the
 * entry block because it needs qApp, polls for message boxes, records them and closes them, so
 * that a modal box cannot hold up the run. The globals outlive a case, so init() clears the
 * records first.
 */
#include "TForm.h"
#include "TestSupport.h"

#include <QPushButton>

#include <stdexcept>

namespace {

// Each case runs a whole program: an entry block inside TApplication::Execute.
QList<SeenDialog> g_seen;
bool g_windowShown = false;
QObject *g_referenceInOnCreate = nullptr;
QObject *g_createdForm = nullptr;
int g_clicksAfterError = 0;

class FailingForm final : public TForm
{
public:
    FailingForm() { throw std::runtime_error("the layout could not be read"); }
};

FailingForm *g_failingForm = nullptr;

class ReferenceForm final : public TForm
{
public:
    ReferenceForm();
};
ReferenceForm *g_referenceForm = nullptr;

ReferenceForm::ReferenceForm()
{
    // Reads the global rather than the handler's argument: the record is non-null only if
    // CreateForm stored the pointer before OnCreate ran.
    OnCreate = [](QObject *) { g_referenceInOnCreate = g_referenceForm; };
}

class ButtonForm final : public TForm
{
public:
    ButtonForm()
        : throwing(QStringLiteral("throws"), this)
        , counting(QStringLiteral("counts"), this)
    {
        counting.move(0, 40);
        connect(&throwing, &QPushButton::clicked, this,
            [] { throw std::runtime_error("the handler failed"); });
        connect(&counting, &QPushButton::clicked, this, [] { ++g_clicksAfterError; });
    }
    QPushButton throwing;
    QPushButton counting;
};
ButtonForm *g_buttonForm = nullptr;

// Records and closes every box, and notes whether any program window showed.
void WatchWindows()
{
    auto *timer = new QTimer(qApp);
    // Timers go on firing inside a modal box's nested event loop, so a box that blocks its caller
    // is still found and closed.
    QObject::connect(timer, &QTimer::timeout, qApp, [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                g_seen.append({ QString(), box->windowTitle(), box->text(), box->icon(), {} });
                box->close();
            } else if (qobject_cast<TForm *>(window)) {
                g_windowShown = true;
            }
        }
    });
    timer->start(20);
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void exceptionDuringStartUpEndsWithApplicationError();
    void exceptionInAHandlerIsReportedAndTheProgramGoesOn();
    void createFormSetsTheReferenceBeforeOnCreate();
    void closingTheMainFormEndsRun();
};

void TestApplication::init()
{
    g_seen.clear();
    g_windowShown = false;
    g_referenceInOnCreate = nullptr;
    g_createdForm = nullptr;
    g_clicksAfterError = 0;
}

void TestApplication::exceptionDuringStartUpEndsWithApplicationError()
{
    const int exitCode = TApplication::Execute([] {
        Application->Initialize();
        Application->Title = QStringLiteral("Morvellan");
        WatchWindows();
        // The constructor throws in here, so the pointer is never given a form.
        Application->CreateForm(g_failingForm);
        Application->Run();
    });
    QCOMPARE(exitCode, 1);
    QCOMPARE(g_seen.size(), 1);
    // Title was already set, yet a failure at start-up is captioned differently from one in a
    // handler, which carries the title.
    QCOMPARE(g_seen.first().caption, QStringLiteral("Application Error"));
    QCOMPARE(g_seen.first().text, QStringLiteral("the layout could not be read"));
    QVERIFY(!g_windowShown);
}

void TestApplication::exceptionInAHandlerIsReportedAndTheProgramGoesOn()
{
    const int exitCode = TApplication::Execute([] {
        Application->Initialize();
        Application->Title = QStringLiteral("Morvellan");
        WatchWindows();
        Application->CreateForm(g_buttonForm);
        // Waits for the event loop, so the exception leaves a click handler and not the entry
        // block.
        QTimer::singleShot(0, qApp, [] { g_buttonForm->throwing.click(); });
        // Once the error box has been seen and dismissed: another click, then
        // the end.
        auto *afterTheBox = new QTimer(qApp);
        QObject::connect(afterTheBox, &QTimer::timeout, qApp, [afterTheBox] {
            // The box is recorded just before it is closed, so a filled list is not enough: a
            // window still blocked by a modal box would not get the click.
            if (g_seen.isEmpty() || QApplication::activeModalWidget())
                return;
            afterTheBox->stop();
            QTest::mouseClick(&g_buttonForm->counting, Qt::LeftButton);
            g_buttonForm->Close();
        });
        afterTheBox->start(10);
        Application->Run();
    });
    QCOMPARE(exitCode, 0);
    QCOMPARE(g_seen.size(), 1);
    QCOMPARE(g_seen.first().caption, QStringLiteral("Morvellan"));
    QCOMPARE(g_seen.first().text, QStringLiteral("the handler failed"));
    QCOMPARE(g_seen.first().icon, QMessageBox::Critical);
    QCOMPARE(g_clicksAfterError, 1);
}

void TestApplication::createFormSetsTheReferenceBeforeOnCreate()
{
    const int exitCode = TApplication::Execute([] {
        Application->Initialize();
        Application->CreateForm(g_referenceForm);
        // Run is not called: the block ends after CreateForm, and the exit code must still be 0.
        g_createdForm = g_referenceForm;
    });
    QCOMPARE(exitCode, 0);
    QVERIFY(g_createdForm);
    QCOMPARE(g_referenceInOnCreate, g_createdForm);
}

void TestApplication::closingTheMainFormEndsRun()
{
    // A second window must not keep the loop alive once the main form closes.
    const int exitCode = TApplication::Execute([] {
        Application->Initialize();
        Application->CreateForm(g_buttonForm);
        // WA_DeleteOnClose turns closing into deletion and QPointer then reads null, so a null
        // pointer after Run shows that the window was closed.
        QPointer<QWidget> other = new QWidget;
        other->setAttribute(Qt::WA_DeleteOnClose);
        other->show();
        QTimer::singleShot(0, qApp, [] { g_buttonForm->Close(); });
        Application->Run();
        QVERIFY(!g_buttonForm->isVisible());
        QVERIFY(!other); // closed on the way out
    });
    QCOMPARE(exitCode, 0);
}

// The test's main makes no application object, as Qt allows one at a time and the entry blocks
// already use qApp.
QTEST_APPLESS_MAIN(TestApplication)
#include "tst_application.moc"
