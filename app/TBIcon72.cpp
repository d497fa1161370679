/*
 * Reads the application icon from a replaceable resources source and caches it. TBIcon72 tries the
 * sharper picture first, and TBIcon72Files lists the same files' paths. SetTBIcon72Resources swaps
 * the source and empties the cache, so the next TBIcon72 call reads again.
 */
#include "TBIcon72.h"

#include <string>
#include <utility>

#include "framework/Exceptions.h"

namespace {

std::shared_ptr<fw::Picture>& IconCache() {
  static std::shared_ptr<fw::Picture> cache;
  return cache;
}

std::function<fw::FolderItemPtr()>& ResourcesSource() {
  static std::function<fw::FolderItemPtr()> source = fw::GetApplicationBundleResources;
  return source;
}

// Each picture with its pixels per point, the sharper first.
constexpr std::pair<const char*, double> kPictures[] = {{"TBIcon72@2x.png", 2.0}, {"TBIcon72.png", 1.0}};

}  // namespace

std::shared_ptr<fw::Picture> TBIcon72() {
  auto& cache = IconCache();
  // A failed read caches nothing, so each later call retries the files.
  if (cache) return cache;
  fw::FolderItemPtr resources = ResourcesSource()();
  if (!resources) return nullptr;
  for (const auto& [name, pixelsPerPoint] : kPictures) {
    fw::FolderItemPtr file = resources->Child(name);
    // A missing child reference throws instead of falling through to the next picture.
    if (!file) throw fw::NilObjectException(std::string("TBIcon72: no file reference for ") + name);
    if (std::shared_ptr<fw::Picture> picture = file->OpenAsPicture()) {
      // The picture is kept with its pixels per point: 2.0 for the @2x file, 1.0 for the plain
      // one.
      cache = std::make_shared<fw::Picture>(*picture, pixelsPerPoint);
      return cache;
    }
  }
  return nullptr;
}

std::vector<std::string> TBIcon72Files() {
  std::vector<std::string> files;
  if (fw::FolderItemPtr resources = ResourcesSource()())
    for (const auto& [name, pixelsPerPoint] : kPictures)
      if (fw::FolderItemPtr file = resources->Child(name)) files.push_back(file->NativePath());
  return files;
}

void SetTBIcon72Resources(std::function<fw::FolderItemPtr()> resources) {
  ResourcesSource() = std::move(resources);
  // Clearing after the swap keeps an icon read from the old source from being returned.
  IconCache().reset();
}
