// The yardstick for the reader's start-up: the least a Qt program does to show a line of
// Hebrew, one window painting one line in the reader's font. With ORVANEL_TRACE_STARTUP set
// it reports when its first frame was painted (the realtime clock in nanoseconds, as the
// reader does), for bench/startup.sh.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

class LineWindow final : public QWidget {
  public:
    LineWindow() { resize(480, 640); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setFont(QFont(QStringLiteral("David CLM"), 16));
        p.drawText(QRect(0, 0, width(), 40), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromUtf8("בראשית ברא אלהים את השמים ואת הארץ"));
        if (!reported_ && qEnvironmentVariableIsSet("ORVANEL_TRACE_STARTUP")) {
            reported_ = true;
            const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
            std::fprintf(stderr, "minimal: first frame painted at %lld ns\n",
                         static_cast<long long>(now));
        }
    }

  private:
    bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    LineWindow window;
    window.show();
    return QApplication::exec();
}
