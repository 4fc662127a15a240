#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QtGlobal>
#include <string>

#include "language.h"

// Saving the picture of the surface as a new PNG file in the pictures folder, under the core's
// picture name. The file appears under its name only once it is complete: it is written under
// a temporary name in the same folder and then linked to the first free picture name, so a
// failed save leaves neither a partial file nor a taken name, and no existing file or link is
// ever replaced or followed.

// The user's pictures folder: the desktop's entry for pictures when it is a sound absolute
// path, else "Pictures" in the home folder. An empty or relative HOME gives way to the home
// folder of the user's account.
QString DefaultPictureFolder();

// Saves `image` into `folder` (created when missing; the default folder when empty) named
// after `time`, and returns the core message to post: where the picture went, or why not.
std::string SavePictureImage(const QImage& image, const QString& folder, const QDateTime& time,
                             TLanguage language = TLanguage::Czech);

// Why writing into `folder` failed, in words for the user, from the system's error number
// (errno) of the failing call and the space left on the folder's disk; `file` is the name the
// failure concerns.
QString SaveFailureReason(int error, qint64 bytesAvailable, qint64 bytesNeeded,
                          const QString& folder, const QString& file,
                          TLanguage language = TLanguage::Czech);
