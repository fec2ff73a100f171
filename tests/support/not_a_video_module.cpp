// A shared object that loads but is not intro-run's video module: it lacks the entry.
extern "C" int not_a_video_encoder() {
  return 0;
}
