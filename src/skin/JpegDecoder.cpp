#include "JpegDecoder.h"

#include "WindowsBitmap.h"

#include <jpeglib.h>
// after jpeglib.h, which it needs
#include <jerror.h>

#include <csetjmp>
#include <cstdio>

namespace kovrant {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return; it jumps back
// to decodeInto. Everything that outlives the jump is reached through this struct, never
// through automatic variables of the jumping function.
struct JpegJob {
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    jpeg_decompress_struct info{};
    QImage image;
};

[[noreturn]] void failJob(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegJob*>(info->client_data)->failed, 1);
}

void ignoreMessage(j_common_ptr) {}

// Picture data that ends early (the file, or the segment at a marker) is corrupt data.
// libjpeg only warns and fills the rest with grey, after working through as large a
// picture as the header claims.
void failOnEarlyEnd(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        failJob(info);
}

bool decodeInto(JpegJob* job, const QByteArray* bytes) {
    job->info.err = jpeg_std_error(&job->errors);
    job->errors.error_exit = failJob;
    job->errors.output_message = ignoreMessage;
    job->errors.emit_message = failOnEarlyEnd;
    job->info.client_data = job;
    if (setjmp(job->failed))
        return false;
    jpeg_create_decompress(&job->info);
    jpeg_mem_src(&job->info, reinterpret_cast<const unsigned char*>(bytes->constData()),
                 static_cast<unsigned long>(bytes->size()));
    if (jpeg_read_header(&job->info, TRUE) != JPEG_HEADER_OK)
        return false;
    const qint64 w = job->info.image_width;
    const qint64 h = job->info.image_height;
    if (w <= 0 || h <= 0 || w > WindowsBitmap::MaxSide || h > WindowsBitmap::MaxSide ||
        w * h > WindowsBitmap::MaxPixels)
        return false;
    job->info.out_color_space = JCS_RGB;
    job->info.dct_method = JDCT_IFAST;
    job->info.do_fancy_upsampling = FALSE;
    job->info.do_block_smoothing = FALSE;
    jpeg_start_decompress(&job->info);
    if (job->info.output_components != 3)
        return false;
    job->image =
        QImage(int(job->info.output_width), int(job->info.output_height), QImage::Format_RGB888);
    if (job->image.isNull())
        return false;
    while (job->info.output_scanline < job->info.output_height) {
        JSAMPROW row = job->image.scanLine(int(job->info.output_scanline));
        jpeg_read_scanlines(&job->info, &row, 1);
    }
    jpeg_finish_decompress(&job->info);
    return true;
}

} // namespace

QImage decodeJpeg(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    JpegJob job;
    const bool decoded = decodeInto(&job, &bytes);
    jpeg_destroy_decompress(&job.info);
    return decoded ? job.image : QImage();
}

} // namespace kovrant
