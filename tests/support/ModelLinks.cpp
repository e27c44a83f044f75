// Built with every object of orvanel_model and nothing of GL or wx: the build fails here when
// a model file calls into either. It has nothing to do when run.
int main()
{
    return 0;
}
