// Picture contexts (platform/picture.h) on Qt's writers: QSvgGenerator for
// SVG, QPdfWriter for PDF, a QImage saved as PNG. The file's bytes are made
// in memory and handed to the program's file calls at the end, so that a
// picture reaches its name the way a record does (written beside it,
// renamed over it when every write succeeded).
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <QTransform>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>

#include "platform/picture.h"
#include "platform/qt/internal.h"

namespace {

// One picture being drawn: its writer, the painter on it and the context
// the program draws with.
struct PictureRecord {
  int format = PictureSvg;
  QSize logical;
  QSize output;
  QByteArray bytes;
  QBuffer buffer;
  std::unique_ptr<QSvgGenerator> svg;
  std::unique_ptr<QPdfWriter> pdf;
  QImage image;
  QPainter painter;
  HDC dc = nullptr;
  bool closed = false;  // the bytes are made
};

std::unordered_map<HDC, PictureRecord*> Pictures;

bool SideInRange(int side) { return side >= 1 && side <= MaxPictureSide; }

// The program's pixels onto the whole output, and drawing as print wants
// it: smooth edges, outlines of text.
void SetUpPainter(PictureRecord* picture) {
  QPainter& painter = picture->painter;
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  if (picture->format != PictureSvg) painter.setWindow(QRect(QPoint(0, 0), picture->logical));
}

bool BeginWriter(PictureRecord* picture, const QString& title) {
  switch (picture->format) {
    case PictureSvg:
      // The view box is the program's pixels; the size is what a page
      // that shows the picture gives it.
      picture->svg = std::make_unique<QSvgGenerator>();
      picture->svg->setOutputDevice(&picture->buffer);
      picture->svg->setSize(picture->output);
      picture->svg->setViewBox(QRect(QPoint(0, 0), picture->logical));
      picture->svg->setResolution(96);
      // Qt SVG writes the title as it stands: a caption is text, never markup.
      picture->svg->setTitle(title.toHtmlEscaped());
      return picture->painter.begin(picture->svg.get());
    case PicturePng:
      picture->image = QImage(picture->output, QImage::Format_RGB32);
      if (picture->image.isNull()) return false;
      picture->image.fill(Qt::white);
      return picture->painter.begin(&picture->image);
    case PicturePdf:
      picture->pdf = std::make_unique<QPdfWriter>(&picture->buffer);
      picture->pdf->setTitle(title);
      picture->pdf->setCreator(QStringLiteral("Gridlet"));
      picture->pdf->setPageSize(QPageSize(QSizeF(picture->output), QPageSize::Point, QString(),
                                          QPageSize::ExactMatch));
      picture->pdf->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
      return picture->painter.begin(picture->pdf.get());
    default:
      return false;
  }
}

void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

BOOL StartPictureDrawing() {
  if (QCoreApplication::instance() == nullptr) {
    // A program without a window: the offscreen platform needs no display.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "gridlet";
    static char* argv[] = {name, nullptr};
    // Its notes about the session (no runtime folder, no screen) are no
    // news to a command-line user; only errors go to stderr.
    qInstallMessageHandler(QuietMessages);
    new QGuiApplication(argc, argv);  // lives as long as the process
  }
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr ? TRUE : FALSE;
}

HDC CreatePictureDC(int format, int logicalWidth, int logicalHeight, int outputWidth, int outputHeight,
                    LPCWSTR title) {
  if (format < 0 || format >= PictureFormatCount) return nullptr;
  if (!SideInRange(logicalWidth) || !SideInRange(logicalHeight) || !SideInRange(outputWidth) ||
      !SideInRange(outputHeight)) {
    return nullptr;
  }
  auto picture = std::make_unique<PictureRecord>();
  picture->format = format;
  picture->logical = QSize(logicalWidth, logicalHeight);
  picture->output = QSize(outputWidth, outputHeight);
  picture->buffer.setBuffer(&picture->bytes);
  if (!picture->buffer.open(QIODevice::WriteOnly)) return nullptr;
  if (!BeginWriter(picture.get(), title != nullptr ? ToQString(title) : QString())) return nullptr;
  SetUpPainter(picture.get());
  picture->dc = CreatePainterDc(&picture->painter);
  HDC dc = picture->dc;
  Pictures[dc] = picture.release();
  return dc;
}

static PictureRecord* FindPicture(HDC dc) {
  auto found = Pictures.find(dc);
  return found != Pictures.end() ? found->second : nullptr;
}

BOOL PlacePictureDrawing(HDC dc, double x, double y, double scale) {
  PictureRecord* picture = FindPicture(dc);
  if (picture == nullptr || !picture->painter.isActive() || !(scale > 0)) return FALSE;
  picture->painter.setWorldTransform(QTransform(scale, 0, 0, scale, x, y));
  return TRUE;
}

BOOL StartNextPicturePage(HDC dc) {
  PictureRecord* picture = FindPicture(dc);
  if (picture == nullptr || picture->format != PicturePdf || !picture->painter.isActive()) return FALSE;
  return picture->pdf->newPage() ? TRUE : FALSE;
}

BOOL ClosePictureDC(HDC dc) {
  PictureRecord* picture = FindPicture(dc);
  if (picture == nullptr || !picture->painter.isActive()) return FALSE;
  bool good = picture->painter.end();
  if (good && picture->format == PicturePng) good = picture->image.save(&picture->buffer, "PNG");
  picture->buffer.close();
  picture->closed = good && !picture->bytes.isEmpty();
  return picture->closed ? TRUE : FALSE;
}

BOOL WritePictureFile(HDC dc, HANDLE file) {
  PictureRecord* picture = FindPicture(dc);
  if (picture == nullptr || !picture->closed) return FALSE;
  const QByteArray& bytes = picture->bytes;
  DWORD written = 0;
  if (!WriteFile(file, bytes.constData(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return FALSE;
  return written == static_cast<DWORD>(bytes.size()) ? TRUE : FALSE;
}

BOOL DeletePictureDC(HDC dc) {
  PictureRecord* picture = FindPicture(dc);
  if (picture == nullptr) return FALSE;
  Pictures.erase(dc);
  DeleteDC(picture->dc);
  if (picture->painter.isActive()) picture->painter.end();
  delete picture;
  return TRUE;
}
