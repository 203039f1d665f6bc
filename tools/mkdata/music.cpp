// Generator of the six music loops in data/music: renders each loop and encodes it as Ogg Vorbis
// (44.1 kHz stereo, fixed quality and stream serial, so the bytes are the same on every build).
#include <thread>

#include <vorbis/vorbisenc.h>

#include "tools/mkdata/generator.h"
#include "tools/mkdata/music_synth.h"

namespace {

// Renders each song on its own thread and encodes it into a complete Ogg file in memory. EncodeOgg
// feeds interleaved stereo samples to libvorbis in blocks of up to 4096 frames, and drain moves
// finished packets through the Ogg stream into the output bytes. A worker writes only to its own
// slots of encoded and errors, so no lock is needed, and the results go to ctx in song order after
// the join.
std::vector<uint8_t> EncodeOgg(const std::vector<double>& stereo, uint32_t serial, const std::string& name) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, mkdata::audio::kRate, 0.1f) != 0) {
    vorbis_info_clear(&vi);
    throw mkdata::Error(name + ": the Vorbis encoder refused its settings");
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "TITLE", "Tessaroon");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, static_cast<int>(serial));

  std::vector<uint8_t> out;
  auto emit = [&](const ogg_page& pg) {
    out.insert(out.end(), pg.header, pg.header + pg.header_len);
    out.insert(out.end(), pg.body, pg.body + pg.body_len);
  };
  ogg_packet h0, h1, h2;
  vorbis_analysis_headerout(&vd, &vc, &h0, &h1, &h2);
  // The three headers must go in first and in this order. The flush after them ends their last
  // page, so audio starts on a fresh one as the format requires.
  ogg_stream_packetin(&os, &h0);
  ogg_stream_packetin(&os, &h1);
  ogg_stream_packetin(&os, &h2);
  ogg_page pg;
  while (ogg_stream_flush(&os, &pg)) emit(pg);

  const long frames = static_cast<long>(stereo.size() / 2);
  const long chunk = 4096;
  auto drain = [&]() {
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &pg)) emit(pg);
      }
    }
  };
  for (long at = 0; at < frames; at += chunk) {
    long n = std::min(chunk, frames - at);
    float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
    for (long i = 0; i < n; ++i) {
      buf[0][i] = static_cast<float>(stereo[2 * (at + i)]);
      buf[1][i] = static_cast<float>(stereo[2 * (at + i) + 1]);
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(n));
    drain();
  }
  // Writing zero frames marks the end of the stream. The drain then fetches the remaining blocks,
  // and the final flush writes the partly filled last page.
  vorbis_analysis_wrote(&vd, 0);
  drain();
  while (ogg_stream_flush(&os, &pg)) emit(pg);

  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

}  // namespace

MKDATA_GENERATOR(music_loops, 0) {
  const auto& songs = mkdata::audio::Songs();
  std::vector<std::vector<uint8_t>> encoded(songs.size());
  std::vector<std::string> errors(songs.size());
  std::vector<std::thread> workers;
  for (size_t k = 0; k < songs.size(); ++k)
    workers.emplace_back([&, k] {
      // An exception that left a thread function would end the program, so its text is kept and
      // thrown again after the join.
      try {
        encoded[k] = EncodeOgg(mkdata::audio::RenderSong(songs[k]), songs[k].seed, songs[k].name);
      } catch (const std::exception& e) {
        errors[k] = e.what();
      }
    });
  for (auto& w : workers) w.join();
  for (size_t k = 0; k < songs.size(); ++k) {
    if (!errors[k].empty()) throw mkdata::Error(errors[k]);
    ctx.add(songs[k].name, std::move(encoded[k]));
  }
}
