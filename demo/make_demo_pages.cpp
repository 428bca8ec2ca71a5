// Writes the demo page set: one page per title, in Simplified Chinese,
// clearly marked as demo content. The real pages are delivered with the
// program; nothing in it depends on what they say.
#include "Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

namespace {

// The title fills both %1 places, escaped so that markup characters in it show as text. Both
// values go through one arg() call, which replaces them in a single pass, so a "%2" inside a title
// would not be taken for the page number.
QString demoPage(int pageNumber, const QString &title)
{
    return QStringLiteral(R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>%1</title>
<style>
body { font-family: "Microsoft YaHei", "Noto Sans CJK SC", sans-serif; font-size: 14px;
       color: #222; margin: 16px 20px; line-height: 1.7; }
.demo { border: 1px dashed #b07a1a; background: #fff7e0; color: #7a4f06;
        padding: 6px 10px; margin-bottom: 14px; }
h1 { font-size: 20px; color: #7a2410; margin: 0 0 10px; }
h2 { font-size: 15px; color: #7a4f06; margin: 14px 0 4px; }
p { margin: 0; }
</style>
</head>
<body>
<div class="demo">演示页面：本页仅用于演示软件的显示效果，不含真实药方内容。正式的药酒方页面随软件另行提供。</div>
<h1>%1</h1>
<p>第 %2 方（共 200 方）</p>
<h2>【组成】</h2>
<p>（演示内容：此处列出药材及用量。）</p>
<h2>【制法】</h2>
<p>（演示内容：此处说明浸泡或酿制的方法。）</p>
<h2>【功效】</h2>
<p>（演示内容：此处说明功效与主治。）</p>
<h2>【用法】</h2>
<p>（演示内容：此处说明服用方法与注意事项。）</p>
</body>
</html>
)")
        .arg(title.toHtmlEscaped(), QString::number(pageNumber));
}

} // namespace

// Exits with 2 on wrong usage, 1 when a folder or page cannot be written, and 0 once all pages are
// there.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: make_demo_pages <executable's folder>\n";
        return 2;
    }
    const QString exeFolder = QDir::toNativeSeparators(args.at(1));
    // Also succeeds when the folder already exists, so the program can be run again over its own
    // output.
    if (!QDir(exeFolder).mkpath(QStringLiteral("txt"))) {
        QTextStream(stderr) << "cannot create the page folder in " << exeFolder << '\n';
        return 1;
    }
    const QStringList titles = Catalogue::titles();
    for (int index = 0; index < titles.size(); ++index) {
        const int pageNumber = Catalogue::pageNumber(index);
        // QSaveFile puts the page in place only on commit(), so a failed write leaves any earlier
        // page of that name whole. Pages committed before the failure remain.
        QSaveFile file(Catalogue::pagePath(exeFolder, pageNumber));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(demoPage(pageNumber, titles.at(index)).toUtf8()) < 0 || !file.commit()) {
            QTextStream(stderr) << "cannot write " << file.fileName() << '\n';
            return 1;
        }
    }
    return 0;
}
