/*
 * Looks up icons by id in the registered resource set and turns their raw pixels into toolkit
 * images. The handle points straight into that set, so it is valid only as long as the set's data.
 * A null handle gives an empty image or icon.
 */
#include "platform/data/private/icon.h"

#include <cstdlib>

#include "platform/data/resources.h"

HICON AfxFindIcon(int id) {
  const ResourceSet* set = AfxGetResourceSet();
  if (set == nullptr) return nullptr;
  for (const IconGroup& g : set->icons) {
    if (g.id == id) return &g;
  }
  return nullptr;
}

static QImage ToQImage(const IconImage& img) {
  QImage q(img.width, img.height, QImage::Format_ARGB32);
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) q.setPixel(x, y, img.pixels[y * img.width + x]);
  }
  return q;
}

QImage IconImageAt(HICON icon, int size) {
  if (icon == nullptr || icon->images.empty()) return {};
  const IconImage* best = &icon->images.front();
  for (const IconImage& img : icon->images) {
    // Strict comparison: at equal distance the earlier image stays, so 16 and 32 asked for 24 give
    // whichever is listed first.
    if (std::abs(img.width - size) < std::abs(best->width - size)) best = &img;
  }
  QImage q = ToQImage(*best);
  if (best->width != size) q = q.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  return q;
}

QPixmap IconPixmap(HICON icon, int size) { return QPixmap::fromImage(IconImageAt(icon, size)); }

QIcon IconAsQIcon(HICON icon) {
  QIcon q;
  if (icon == nullptr) return q;
  for (const IconImage& img : icon->images) q.addPixmap(QPixmap::fromImage(ToQImage(img)));
  return q;
}
